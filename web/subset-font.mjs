#!/usr/bin/env node
// Makes the web build's font: a copy of a TrueType font that keeps the outlines of
// only the characters the game draws (its text atlas holds U+0020 to U+00FF) and
// the tables its text drawing reads. Glyph numbers and the character map stay as
// they are (the other glyphs are left empty), so every metric reads as before.
//   node web/subset-font.mjs IN.ttf OUT.ttf
import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export const FIRST = 0x20;
export const LAST = 0xff;
// What drawing text needs: outlines, their index, metrics, the character map, and
// the tables that name and describe the font. Hinting, kerning and substitutions go.
const KEEP = new Set(['cmap', 'glyf', 'head', 'hhea', 'hmtx', 'loca', 'maxp', 'name', 'OS/2', 'post']);

function fail(message) {
  throw new Error(`Cannot make the web font: ${message}`);
}

function tables(font) {
  const count = font.readUInt16BE(4);
  const out = {};
  for (let i = 0; i < count; i++) {
    const at = 12 + 16 * i;
    const tag = font.toString('latin1', at, at + 4);
    out[tag] = font.subarray(font.readUInt32BE(at + 8), font.readUInt32BE(at + 8) + font.readUInt32BE(at + 12));
  }
  return out;
}

// The glyph of a character, from the Windows Unicode character map (format 4).
function glyphOf(cmap, code) {
  const subtables = cmap.readUInt16BE(2);
  for (let i = 0; i < subtables; i++) {
    const platform = cmap.readUInt16BE(4 + 8 * i);
    const encoding = cmap.readUInt16BE(6 + 8 * i);
    const sub = cmap.subarray(cmap.readUInt32BE(8 + 8 * i));
    if (platform !== 3 || encoding !== 1 || sub.readUInt16BE(0) !== 4) continue;
    const segments = sub.readUInt16BE(6) / 2;
    const ends = 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
    for (let s = 0; s < segments; s++) {
      if (code > sub.readUInt16BE(ends + 2 * s)) continue;
      const start = sub.readUInt16BE(starts + 2 * s);
      if (code < start) return 0;
      const delta = sub.readUInt16BE(deltas + 2 * s);
      const range = sub.readUInt16BE(ranges + 2 * s);
      if (range === 0) return (code + delta) & 0xffff;
      const glyph = sub.readUInt16BE(ranges + 2 * s + range + 2 * (code - start));
      return glyph === 0 ? 0 : (glyph + delta) & 0xffff;
    }
    return 0;
  }
  fail('it has no Windows Unicode (format 4) character map');
}

function checksum(data) {
  const padded = Buffer.concat([data, Buffer.alloc((4 - (data.length % 4)) % 4)]);
  let sum = 0;
  for (let i = 0; i < padded.length; i += 4) sum = (sum + padded.readUInt32BE(i)) >>> 0;
  return sum;
}

// The outline bytes a font holds for a character (empty when it has none).
export function outlineOf(font, code) {
  const t = tables(font);
  const longOffsets = t.head.readInt16BE(50) === 1;
  const offset = (g) => (longOffsets ? t.loca.readUInt32BE(4 * g) : 2 * t.loca.readUInt16BE(2 * g));
  const g = glyphOf(t.cmap, code);
  return t.glyf.subarray(offset(g), offset(g + 1));
}

export function subsetFont(font) {
  if (font.readUInt32BE(0) !== 0x00010000) fail('it is not a TrueType font');
  const t = tables(font);
  for (const tag of ['cmap', 'glyf', 'head', 'loca', 'maxp']) if (!t[tag]) fail(`it has no ${tag} table`);
  const glyphCount = t.maxp.readUInt16BE(4);
  const longOffsets = t.head.readInt16BE(50) === 1;
  const offset = (g) => (longOffsets ? t.loca.readUInt32BE(4 * g) : 2 * t.loca.readUInt16BE(2 * g));

  // The drawn characters' glyphs, .notdef, and every glyph a composite one is made of.
  const keep = new Set();
  const pending = [0];
  for (let code = FIRST; code <= LAST; code++) pending.push(glyphOf(t.cmap, code));
  while (pending.length) {
    const g = pending.pop();
    if (g >= glyphCount || keep.has(g)) continue;
    keep.add(g);
    const data = t.glyf.subarray(offset(g), offset(g + 1));
    if (data.length < 10 || data.readInt16BE(0) >= 0) continue; // simple outline (or none)
    let at = 10;
    for (;;) {
      const flags = data.readUInt16BE(at);
      pending.push(data.readUInt16BE(at + 2));
      at += 4 + (flags & 0x0001 ? 4 : 2);
      if (flags & 0x0008) at += 2;
      else if (flags & 0x0040) at += 4;
      else if (flags & 0x0080) at += 8;
      if (!(flags & 0x0020)) break;
    }
  }

  const pieces = [];
  const loca = Buffer.alloc(4 * (glyphCount + 1));
  let length = 0;
  for (let g = 0; g < glyphCount; g++) {
    loca.writeUInt32BE(length, 4 * g);
    if (!keep.has(g)) continue;
    const data = t.glyf.subarray(offset(g), offset(g + 1));
    const padded = Buffer.concat([data, Buffer.alloc((4 - (data.length % 4)) % 4)]);
    pieces.push(padded);
    length += padded.length;
  }
  loca.writeUInt32BE(length, 4 * glyphCount);
  const head = Buffer.from(t.head);
  head.writeInt16BE(1, 50); // long loca offsets
  head.writeUInt32BE(0, 8); // checksum adjustment, set below

  const out = { ...Object.fromEntries(Object.entries(t).filter(([tag]) => KEEP.has(tag))), glyf: Buffer.concat(pieces), loca, head };
  if (out.post && out.post.length >= 32) {
    // Glyph names are not drawn: version 3 of the table has none.
    out.post = Buffer.from(out.post.subarray(0, 32));
    out.post.writeUInt32BE(0x00030000, 0);
  }
  const tags = Object.keys(out).sort();
  const headerLength = 12 + 16 * tags.length;
  const directory = Buffer.alloc(headerLength);
  directory.writeUInt32BE(0x00010000, 0);
  directory.writeUInt16BE(tags.length, 4);
  const power = 2 ** Math.floor(Math.log2(tags.length));
  directory.writeUInt16BE(power * 16, 6);
  directory.writeUInt16BE(Math.log2(power), 8);
  directory.writeUInt16BE(tags.length * 16 - power * 16, 10);
  const bodies = [];
  let at = headerLength;
  tags.forEach((tag, i) => {
    const data = out[tag];
    directory.write(tag, 12 + 16 * i, 4, 'latin1');
    directory.writeUInt32BE(checksum(data), 16 + 16 * i);
    directory.writeUInt32BE(at, 20 + 16 * i);
    directory.writeUInt32BE(data.length, 24 + 16 * i);
    const padded = Buffer.concat([data, Buffer.alloc((4 - (data.length % 4)) % 4)]);
    bodies.push(padded);
    at += padded.length;
  });
  const whole = Buffer.concat([directory, ...bodies]);
  const headAt = directory.readUInt32BE(20 + 16 * tags.indexOf('head'));
  whole.writeUInt32BE((0xb1b0afba - checksum(whole)) >>> 0, headAt + 8);
  return whole;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const [from, to] = process.argv.slice(2);
  if (!from || !to) {
    console.error('usage: node web/subset-font.mjs IN.ttf OUT.ttf');
    process.exit(2);
  }
  try {
    const font = readFileSync(from);
    const small = subsetFont(font);
    writeFileSync(to, small);
    console.log(`Web font ${to}: ${Math.round(small.length / 1024)} KiB of ${Math.round(font.length / 1024)} KiB.`);
  } catch (e) {
    console.error(`${from}: ${e.message}`);
    process.exit(1);
  }
}

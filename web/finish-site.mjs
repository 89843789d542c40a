#!/usr/bin/env node
// Finishes the web build's folder: adds the page, its style and script, the manifest
// and the icons beside quendrel.js/.wasm/.data, then writes the service worker with
// the list of every file and a version that is the hash of them all.
//   node web/finish-site.mjs build-web/site
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, extname, join, relative, sep } from 'node:path';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

import { allIcons } from './icons.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const PAGE_FILES = ['index.html', 'style.css', 'page.js', 'manifest.webmanifest'];
const GAME_FILES = ['quendrel.js', 'quendrel.wasm', 'quendrel.data'];
const WORKER = 'sw.js';
// The game's own pictures for the browser's install sheet (named in the manifest);
// not part of the offline copy.
const SCREENSHOTS = ['gameplay.png', 'menu.png', 'level-complete.png'];
// Compressed copies stored beside each file (what the game's server, and static
// hosts that look for them, send to a browser that takes them); never precached.
const COMPRESSED = ['.br', '.gz'];
// Already compressed: stored as they are.
const INCOMPRESSIBLE = new Set(['.png', '.jpg', '.webp', '.ico']);

// Every file under `dir`, as forward-slash paths relative to it, in a fixed order.
function listFiles(dir, base = dir) {
  const out = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    const full = join(dir, entry.name);
    if (entry.isDirectory()) out.push(...listFiles(full, base));
    else if (entry.isFile() && !COMPRESSED.includes(extname(entry.name))) out.push(relative(base, full).split(sep).join('/'));
  }
  return out.sort();
}

// Writes FILE.br and FILE.gz beside FILE, each only where it is smaller; an older
// copy that would no longer be smaller is removed.
function compress(file) {
  const raw = readFileSync(file);
  const worth = !INCOMPRESSIBLE.has(extname(file).toLowerCase()) && raw.length > 512;
  const copies = {
    '.br': () => brotliCompressSync(raw, {
      params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: raw.length },
    }),
    '.gz': () => gzipSync(raw, { level: 9 }),
  };
  for (const [suffix, make] of Object.entries(copies)) {
    const packed = worth ? make() : null;
    if (packed && packed.length < raw.length) writeFileSync(file + suffix, packed);
    else rmSync(file + suffix, { force: true });
  }
}

export function finishSite(site) {
  if (!existsSync(site) || !statSync(site).isDirectory()) {
    throw new Error(`The site folder "${site}" does not exist; build the game for the web first (scripts/build-web.sh).`);
  }
  for (const file of PAGE_FILES) copyFileSync(join(here, file), join(site, file));
  mkdirSync(join(site, 'icons'), { recursive: true });
  for (const [name, png] of Object.entries(allIcons())) writeFileSync(join(site, 'icons', name), png);
  mkdirSync(join(site, 'screenshots'), { recursive: true });
  for (const name of SCREENSHOTS) copyFileSync(join(here, '..', 'docs', name), join(site, 'screenshots', name));

  const files = listFiles(site).filter((f) => f !== WORKER && !f.startsWith('screenshots/'));
  const hash = createHash('sha256');
  const hashes = {};
  for (const file of files) {
    const bytes = readFileSync(join(site, file));
    hash.update(file + '\0');
    hash.update(bytes);
    hashes[file] = createHash('sha256').update(bytes).digest('hex');
  }
  const template = readFileSync(join(here, 'sw.template.js'), 'utf8');
  const version = hash.update(template).digest('hex').slice(0, 16);
  const worker = template
    .replace("'__QUENDREL_VERSION__'", JSON.stringify(version))
    .replace('__QUENDREL_FILES__', JSON.stringify(files, null, 2))
    .replace('__QUENDREL_HASHES__', JSON.stringify(hashes, null, 2));
  writeFileSync(join(site, WORKER), worker);

  for (const file of [...files, WORKER]) compress(join(site, file));

  const missing = GAME_FILES.filter((f) => !files.includes(f));
  return { version, files: [...files, WORKER], missing };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const site = process.argv[2];
  if (!site) {
    console.error('usage: node web/finish-site.mjs SITE_FOLDER');
    process.exit(2);
  }
  try {
    const { version, files, missing } = finishSite(site);
    console.log(`Web site in ${site}: ${files.length} files, version ${version}.`);
    if (missing.length) console.warn(`Note: ${missing.join(', ')} not in ${site} yet; the page will say the game could not be loaded.`);
  } catch (e) {
    console.error(e.message);
    process.exit(1);
  }
}

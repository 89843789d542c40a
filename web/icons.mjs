// The app icons, drawn at build time: a gold car from above, pulling into a white
// parking bay on the game's night-blue. Written as PNG with node's zlib, no image library.
import { deflateSync } from 'node:zlib';

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// RGBA pixels (width × height × 4 bytes, rows top to bottom) as a PNG file.
export function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    rows[y * (width * 4 + 1)] = 0; // no filter
    rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// Inside test of a rounded rectangle given by its centre, size and corner radius.
function roundRect(cx, cy, w, h, r) {
  return (x, y) => {
    const dx = Math.max(Math.abs(x - cx) - (w / 2 - r), 0);
    const dy = Math.max(Math.abs(y - cy) - (h / 2 - r), 0);
    return dx * dx + dy * dy <= r * r;
  };
}
const rect = (x0, y0, x1, y1) => (x, y) => x >= x0 && x <= x1 && y >= y0 && y <= y1;
const circle = (cx, cy, r) => (x, y) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r;

const NIGHT_TOP = [0x1d, 0x2a, 0x4a];
const NIGHT_BOTTOM = [0x12, 0x18, 0x2a];
const LINE = [0xe8, 0xec, 0xf5];
const GOLD = [0xff, 0xcc, 0x26];
const GLASS = [0x1a, 0x22, 0x38];
const TYRE = [0x0b, 0x0d, 0x14];
const LAMP = [0xff, 0xf6, 0xd8];

// The picture in units of the icon's side (0..1, y down), painted in order (later on top).
const PICTURE = [
  // the bay, open towards the top
  [rect(0.2, 0.16, 0.245, 0.84), LINE],
  [rect(0.755, 0.16, 0.8, 0.84), LINE],
  [rect(0.2, 0.795, 0.8, 0.84), LINE],
  // wheels, under the body so they peek out at the sides
  [roundRect(0.33, 0.37, 0.06, 0.12, 0.02), TYRE],
  [roundRect(0.67, 0.37, 0.06, 0.12, 0.02), TYRE],
  [roundRect(0.33, 0.63, 0.06, 0.12, 0.02), TYRE],
  [roundRect(0.67, 0.63, 0.06, 0.12, 0.02), TYRE],
  // body, windscreen, rear window, headlights
  [roundRect(0.5, 0.5, 0.32, 0.52, 0.09), GOLD],
  [roundRect(0.5, 0.405, 0.24, 0.1, 0.035), GLASS],
  [roundRect(0.5, 0.655, 0.24, 0.07, 0.03), GLASS],
  [circle(0.405, 0.275, 0.028), LAMP],
  [circle(0.595, 0.275, 0.028), LAMP],
];

// One icon of `size` pixels. A plain icon is a rounded tile on transparency; a
// maskable one fills the whole square and keeps the picture in the middle 80 %,
// the part every launcher's mask leaves visible.
export function drawIcon(size, { maskable = false } = {}) {
  const tile = maskable ? () => true : roundRect(0.5, 0.5, 1, 1, 0.22);
  const scale = maskable ? 0.8 : 1;
  const samples = 4; // 4 × 4 samples a pixel smooth the edges
  const out = Buffer.alloc(size * size * 4);
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const x = (px + (sx + 0.5) / samples) / size;
          const y = (py + (sy + 0.5) / samples) / size;
          if (!tile(x, y)) continue;
          // the night-blue darkens towards the bottom
          let cr = NIGHT_TOP[0] + (NIGHT_BOTTOM[0] - NIGHT_TOP[0]) * y;
          let cg = NIGHT_TOP[1] + (NIGHT_BOTTOM[1] - NIGHT_TOP[1]) * y;
          let cb = NIGHT_TOP[2] + (NIGHT_BOTTOM[2] - NIGHT_TOP[2]) * y;
          const u = 0.5 + (x - 0.5) / scale;
          const v = 0.5 + (y - 0.5) / scale;
          for (let i = PICTURE.length - 1; i >= 0; i--) {
            if (PICTURE[i][0](u, v)) {
              [cr, cg, cb] = PICTURE[i][1];
              break;
            }
          }
          r += cr;
          g += cg;
          b += cb;
          a += 1;
        }
      }
      const o = (py * size + px) * 4;
      if (a > 0) {
        out[o] = Math.round(r / a);
        out[o + 1] = Math.round(g / a);
        out[o + 2] = Math.round(b / a);
      }
      out[o + 3] = Math.round((255 * a) / (samples * samples));
    }
  }
  return encodePng(size, size, out);
}

// Every icon the page and the manifest name, by file name under icons/.
export function allIcons() {
  return {
    'icon-192.png': drawIcon(192),
    'icon-512.png': drawIcon(512),
    'icon-maskable-192.png': drawIcon(192, { maskable: true }),
    'icon-maskable-512.png': drawIcon(512, { maskable: true }),
    'apple-touch-icon.png': drawIcon(180, { maskable: true }),
  };
}

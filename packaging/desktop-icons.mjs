// The desktop's launcher icons, drawn at build time from the same picture as the
// browser's: one PNG per size, in the icon theme's hicolor/NxN/apps/ layout.
// Usage: node desktop-icons.mjs OUT_DIR
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { drawIcon } from '../web/icons.mjs';

export const SIZES = [16, 24, 32, 48, 64, 128, 256, 512];

const out = process.argv[2];
if (!out) {
  console.error('desktop-icons.mjs: give the folder to write the icons into.');
  process.exit(2);
}
for (const size of SIZES) {
  const folder = join(out, 'hicolor', `${size}x${size}`, 'apps');
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'quendrel.png'), drawIcon(size));
}

// Writes beside each large file of the page its brotli (.br) and gzip (.gz) copy, for a
// server to send as they are (scripts/serve-web.py, the browser test, nginx's
// brotli_static/gzip_static): brotli's best setting takes seconds a file, too slow to do
// per request, and brings the .wasm to about 0.7 of gzip's size. Copies already newer
// than their file are kept.
//   node scripts/precompress-web.mjs FOLDER
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const folder = process.argv[2];
if (!folder) {
  console.error('usage: precompress-web.mjs FOLDER');
  process.exit(2);
}
const kinds = new Set(['.wasm', '.data', '.js', '.html', '.json']);
for (const name of fs.readdirSync(folder)) {
  const file = path.join(folder, name);
  const stat = fs.statSync(file);
  if (!stat.isFile() || !kinds.has(path.extname(name)) || stat.size < 1024) continue;
  const bytes = fs.readFileSync(file);
  const write = (suffix, make) => {
    const out = file + suffix;
    if (fs.existsSync(out) && fs.statSync(out).mtimeMs >= stat.mtimeMs) return;
    fs.writeFileSync(out + '.part', make());
    fs.renameSync(out + '.part', out);
  };
  write('.br', () => zlib.brotliCompressSync(bytes, {params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}));
  write('.gz', () => zlib.gzipSync(bytes, {level: 9}));
  console.log(`${name}: ${bytes.length} bytes, brotli ${fs.statSync(file + '.br').size}, gzip ${fs.statSync(file + '.gz').size}`);
}

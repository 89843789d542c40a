#!/usr/bin/env node
// Serves the web build (plain static files) for playing in a browser.
//   node scripts/serve-web.mjs [--site DIR] [--port N] [--lan]
// Without --lan it answers on this machine only, over HTTP (a browser treats
// localhost as secure, so the offline copy works there). With --lan it answers on
// every interface over HTTPS, with a self-signed certificate made at first use and
// kept in the user's data folder, so a phone on the same network can play.
import { execFileSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import {
  closeSync, createReadStream, existsSync, fstatSync, mkdirSync, openSync, readFileSync, realpathSync, rmSync, statSync,
  writeFileSync,
} from 'node:fs';
import { createServer as createHttpServer } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import { homedir, networkInterfaces } from 'node:os';
import { dirname, extname, join, posix, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

// Why a URL path names no file: each reason has its own answer.
export class NotServed extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

const siteMissing = (root) =>
  new NotServed(503, `The web build in "${root}" is not there right now (being rebuilt?); try again in a moment.`);

// The file a URL path names inside `root`, or null when it names nothing there.
// The path is decoded and normalised first, and both the path and the file it
// really is (after symbolic links) must stay inside the site folder. Names that
// begin with a dot (.git, .env, editors' files) are never served. Throws
// NotServed (503) while the site folder itself is away.
export function fileForUrlPath(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  if (decoded.split('/').some((part) => part.startsWith('.'))) return null;
  let realRoot;
  try {
    realRoot = realpathSync(root);
  } catch {
    throw siteMissing(root);
  }
  if (!existsSync(join(realRoot, 'index.html'))) throw siteMissing(root);
  let full = resolve(realRoot, '.' + posix.normalize('/' + decoded));
  const inside = (p) => p === realRoot || p.startsWith(realRoot + sep);
  try {
    if (!inside(full) || !existsSync(full)) return null;
    full = realpathSync(full);
    if (!inside(full)) return null;
    if (statSync(full).isDirectory()) full = join(full, 'index.html');
    return existsSync(full) && statSync(full).isFile() ? full : null;
  } catch {
    return null; // gone between the checks
  }
}

function answer(res, status, text, extra = {}) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'X-Content-Type-Options': 'nosniff', ...extra });
  res.end(text + '\n');
}

// The path of a request target, or null when it is not a plain path ("/x?y").
// A target beginning "//" would be read as a host by URL parsers: it is refused.
export function targetPath(target) {
  if (typeof target !== 'string' || !target.startsWith('/') || target.startsWith('//')) return null;
  try {
    return new URL('http://site' + target).pathname;
  } catch {
    return null;
  }
}

// The encodings finish-site.mjs stores beside a file, best first.
export const ENCODINGS = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

// The encodings an Accept-Encoding header allows (q above 0), by name.
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const item of String(header || '').split(',')) {
    const [name, ...params] = item.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// The stored compressed copy to send for `file`, if the client takes one and the
// copy is not older than the file (a file copied in again without being compressed).
function compressedCopy(file, acceptHeader) {
  const accepted = acceptedEncodings(acceptHeader);
  const fileTime = statSync(file).mtimeMs;
  for (const { name, suffix } of ENCODINGS) {
    if (!accepted.has(name) && !accepted.has('*')) continue;
    try {
      const copy = statSync(file + suffix);
      if (copy.isFile() && copy.mtimeMs >= fileTime) return { encoding: name, path: file + suffix };
    } catch {
      // no such copy
    }
  }
  return null;
}

// One byte range of a `Range: bytes=…` header for a file of `size` bytes:
// {start, end} (inclusive), 'unsatisfiable', or null to send the whole file
// (no header, another unit, or several ranges).
export function byteRange(header, size) {
  const m = /^bytes=(\d*)-(\d*)$/.exec(String(header || '').trim());
  if (!m || (m[1] === '' && m[2] === '')) return null;
  let start, end;
  if (m[1] === '') {
    const suffix = Number(m[2]);
    if (suffix === 0) return 'unsatisfiable';
    start = Math.max(0, size - suffix);
    end = size - 1;
  } else {
    start = Number(m[1]);
    end = m[2] === '' ? size - 1 : Math.min(Number(m[2]), size - 1);
    if (m[2] !== '' && Number(m[2]) < start) return null; // malformed: ignored, as HTTP says
  }
  if (start >= size || size === 0) return 'unsatisfiable';
  return { start, end };
}

// Why a file that exists could not be opened, as an HTTP answer.
function openFailure(error, urlPath) {
  if (error.code === 'EACCES' || error.code === 'EPERM') return [403, `${urlPath} cannot be read by the server.`];
  if (error.code === 'ENOENT' || error.code === 'ENOTDIR') return [404, `Nothing at ${urlPath} in the web build.`];
  return [503, `${urlPath} could not be opened (${error.code || error.message}); try again in a moment.`];
}

// Over HTTPS the server's own certificate is offered at this one address, so a
// phone can install it as trusted (which the offline copy and installing need).
export const CERTIFICATE_PATH = '/quendrel-certificate.crt';

function sendFile(req, res, file, urlPath) {
  const range = req.headers.range ? byteRange(req.headers.range, statSync(file).size) : null;
  // A range is of the file's own bytes, so ranges are answered uncompressed.
  const copy = range ? null : compressedCopy(file, req.headers['accept-encoding']);
  const path = copy ? copy.path : file;
  let fd;
  try {
    fd = openSync(path, 'r');
  } catch (e) {
    const [status, text] = openFailure(e, urlPath);
    return answer(res, status, text);
  }
  const size = fstatSync(fd).size;
  const headers = {
    'Content-Type': TYPES[extname(file).toLowerCase()] || 'application/octet-stream',
    // Always asked again, so a rebuilt site (and its service worker) is seen at once.
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
    'Accept-Ranges': 'bytes',
    Vary: 'Accept-Encoding',
  };
  if (copy) headers['Content-Encoding'] = copy.encoding;
  let start = 0, end = size - 1, status = 200;
  if (range === 'unsatisfiable') {
    closeSync(fd);
    return answer(res, 416, `${urlPath} has ${size} bytes; the asked range is outside them.`,
      { 'Content-Range': `bytes */${size}` });
  }
  if (range) {
    ({ start, end } = range);
    status = 206;
    headers['Content-Range'] = `bytes ${start}-${end}/${size}`;
  }
  headers['Content-Length'] = size === 0 ? 0 : end - start + 1;
  for (const [name, value] of Object.entries(headers)) res.setHeader(name, value);
  res.writeHead(status);
  if (req.method === 'HEAD' || size === 0) {
    closeSync(fd);
    return res.end();
  }
  const stream = createReadStream(null, { fd, start, end });
  // A read that fails half-way (the file truncated or its disk gone) ends this
  // answer only: the headers are out, so the connection is cut for the client to see.
  stream.on('error', () => res.destroy());
  res.on('close', () => stream.destroy());
  stream.pipe(res);
}

function handler(root, certificatePem) {
  return (req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') return answer(res, 405, 'Only GET and HEAD are served here.');
      const urlPath = targetPath(req.url);
      if (urlPath === null) return answer(res, 400, 'The request asks for no path of this site.');
      if (certificatePem && urlPath === CERTIFICATE_PATH) {
        res.writeHead(200, { 'Content-Type': 'application/x-x509-ca-cert', 'Content-Length': certificatePem.length });
        return res.end(req.method === 'HEAD' ? undefined : certificatePem);
      }
      let file;
      try {
        file = fileForUrlPath(root, urlPath);
      } catch (e) {
        if (e instanceof NotServed) return answer(res, e.status, e.message, { 'Retry-After': '2' });
        throw e;
      }
      if (!file) return answer(res, 404, `Nothing at ${urlPath} in the web build.`);
      return sendFile(req, res, file, urlPath);
    } catch (e) {
      // Whatever else goes wrong belongs to this one request; the server keeps serving.
      console.error(`Could not answer ${req.method} ${req.url}: ${e.message}`);
      if (!res.headersSent) answer(res, 500, 'The server could not answer this request.');
      else res.destroy();
    }
  };
}

// A static server of the site folder; `tls` is {key, cert, ca} for HTTPS (ca is
// what the phone trusts, offered at CERTIFICATE_PATH).
export function createSiteServer(root, tls = null) {
  if (!existsSync(join(root, 'index.html'))) {
    throw new Error(`The web build in "${root}" has no index.html; build it with scripts/build-web.sh.`);
  }
  const server = tls
    ? createHttpsServer({ key: tls.key, cert: tls.chain || tls.cert }, handler(root, tls.ca || tls.cert))
    : createHttpServer(handler(root));
  // A malformed request (bad request line, bad headers) is answered 400 and only its connection closes.
  server.on('clientError', (error, socket) => {
    if (socket.writable && !socket.writableEnded) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
    else socket.destroy();
  });
  return server;
}

export function lanAddresses() {
  const out = [];
  for (const list of Object.values(networkInterfaces())) {
    for (const a of list || []) if (a.family === 'IPv4' && !a.internal) out.push(a.address);
  }
  return out;
}

function dataFolder() {
  const base = process.env.XDG_DATA_HOME || join(homedir(), '.local', 'share');
  return join(base, 'Quendrel', 'web-certificate');
}

// Whether the certificate file says it is a certificate authority.
function isAuthority(certFile) {
  const text = execFileSync('openssl', ['x509', '-in', certFile, '-noout', '-ext', 'basicConstraints'], {
    encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'],
  });
  return /CA:TRUE/.test(text);
}

// The certificates for --lan, made with openssl at first use, and made again when
// this machine's addresses are no longer all in them (or the folder holds the older
// kind, a server certificate that was itself an authority). The phone trusts
// `ca.pem`, an authority that name constraints limit to these addresses and whose
// key is deleted as soon as it has signed the server's own certificate: nobody,
// not even someone holding key.pem, can make it vouch for another site.
export function certificate(folder = dataFolder(), addresses = lanAddresses()) {
  const keyFile = join(folder, 'key.pem');
  const certFile = join(folder, 'cert.pem');
  const caFile = join(folder, 'ca.pem');
  const namesFile = join(folder, 'names.txt');
  const ips = ['127.0.0.1', ...addresses];
  const names = ['DNS:localhost', ...ips.map((a) => 'IP:' + a)];
  let covered = [namesFile, keyFile, certFile, caFile].every((f) => existsSync(f)) &&
    names.every((n) => readFileSync(namesFile, 'utf8').split('\n').includes(n));
  try {
    covered = covered && !isAuthority(certFile);
  } catch {
    covered = false; // unreadable: made again
  }
  if (!covered) {
    mkdirSync(folder, { recursive: true, mode: 0o700 });
    console.log(`Making a certificate for ${names.join(', ')} in ${folder}`);
    const caKey = join(folder, 'ca-key.pem');
    const request = join(folder, 'server.csr');
    const extensions = join(folder, 'server.ext');
    // Fixed arguments, no shell: the addresses come from this machine's interfaces.
    const run = (args) => execFileSync('openssl', args, { stdio: ['ignore', 'ignore', 'pipe'] });
    try {
      const permitted = ['permitted;DNS:localhost', ...ips.map((a) => `permitted;IP:${a}/255.255.255.255`)];
      run([
        'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-sha256', '-days', '825',
        '-keyout', caKey, '-out', caFile,
        '-subj', '/CN=Quendrel on this computer (its own addresses only)',
        '-addext', 'basicConstraints=critical,CA:TRUE,pathlen:0',
        '-addext', 'keyUsage=critical,keyCertSign,cRLSign',
        '-addext', 'extendedKeyUsage=serverAuth',
        '-addext', 'nameConstraints=critical,' + permitted.join(','),
      ]);
      run(['req', '-new', '-newkey', 'rsa:2048', '-nodes', '-sha256', '-keyout', keyFile, '-out', request,
        '-subj', '/CN=Quendrel on this computer']);
      writeFileSync(extensions, [
        'basicConstraints=critical,CA:FALSE',
        'keyUsage=critical,digitalSignature,keyEncipherment',
        'extendedKeyUsage=serverAuth',
        'subjectAltName=' + names.join(','),
        'authorityKeyIdentifier=keyid',
        '',
      ].join('\n'));
      run(['x509', '-req', '-in', request, '-CA', caFile, '-CAkey', caKey, '-sha256', '-days', '825',
        '-set_serial', '0x' + randomBytes(16).toString('hex'), '-extfile', extensions, '-out', certFile]);
    } finally {
      for (const f of [caKey, request, extensions]) rmSync(f, { force: true });
    }
    writeFileSync(namesFile, names.join('\n') + '\n');
  }
  const cert = readFileSync(certFile);
  const ca = readFileSync(caFile);
  return { key: readFileSync(keyFile), cert, ca, chain: Buffer.concat([cert, ca]), certFile: caFile };
}

function listen(server, port, host, triesLeft) {
  return new Promise((resolveListen, reject) => {
    server.once('error', (e) => {
      if (e.code === 'EADDRINUSE' && triesLeft > 0) resolveListen(listen(server, port + 1, host, triesLeft - 1));
      else reject(e);
    });
    server.listen(port, host, () => resolveListen(server.address().port));
  });
}

function parseArgs(argv) {
  const here = dirname(fileURLToPath(import.meta.url));
  const opts = { site: join(here, '..', 'build-web', 'site'), port: 8080, lan: false };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--lan') opts.lan = true;
    else if (a === '--site' && i + 1 < argv.length) opts.site = argv[++i];
    else if (a === '--port' && i + 1 < argv.length && /^[0-9]{1,5}$/.test(argv[i + 1])) opts.port = Number(argv[++i]);
    else throw new Error(`Unknown option "${a}" (the options are --site DIR, --port N and --lan).`);
  }
  return opts;
}

async function main() {
  const opts = parseArgs(process.argv.slice(2));
  const site = resolve(opts.site);
  const tls = opts.lan ? certificate() : null;
  const server = createSiteServer(site, tls);
  const port = await listen(server, opts.port, opts.lan ? '0.0.0.0' : '127.0.0.1', 20);
  console.log(`Serving ${site}`);
  if (opts.lan) {
    const addresses = lanAddresses();
    for (const a of addresses) console.log(`On a phone on the same network, open  https://${a}:${port}/`);
    if (!addresses.length) console.log('This machine has no network address besides localhost; connect it to a network.');
    console.log(`On this computer: https://localhost:${port}/`);
    console.log('The phone warns about the certificate until it trusts it: choose Advanced, then Proceed.');
    console.log(`To install the game and play offline, trust it on the phone: open https://${addresses[0] || "localhost"}:${port}${CERTIFICATE_PATH}`);
    console.log(`(The certificate is ${tls.certFile}; see the README, "On a phone".)`);
  } else {
    console.log(`Open  http://localhost:${port}/  in a browser (?demo=1 shows the autopilot, ?level=N opens a level).`);
  }
  console.log('Press Ctrl+C to stop.');
}

if (process.argv[1] && fileURLToPath(import.meta.url) === resolve(process.argv[1])) {
  main().catch((e) => {
    console.error(e.message);
    process.exit(1);
  });
}

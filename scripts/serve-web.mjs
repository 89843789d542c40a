#!/usr/bin/env node
// Serves the web build (plain static files) for playing in a browser.
//   node scripts/serve-web.mjs [--site DIR] [--port N] [--lan]
// Without --lan it answers on this machine only, over HTTP (a browser treats
// localhost as secure, so the offline copy works there). With --lan it answers on
// every interface over HTTPS, with a self-signed certificate made at first use and
// kept in the user's data folder, so a phone on the same network can play.
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdirSync, readFileSync, realpathSync, statSync, writeFileSync } from 'node:fs';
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

// The file a URL path names inside `root`, or null when it names nothing there.
// The path is decoded and normalised first, and both the path and the file it
// really is (after symbolic links) must stay inside the site folder.
export function fileForUrlPath(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  const realRoot = realpathSync(root);
  let full = resolve(realRoot, '.' + posix.normalize('/' + decoded));
  const inside = (p) => p === realRoot || p.startsWith(realRoot + sep);
  if (!inside(full) || !existsSync(full)) return null;
  full = realpathSync(full);
  if (!inside(full)) return null;
  if (statSync(full).isDirectory()) full = join(full, 'index.html');
  return existsSync(full) && statSync(full).isFile() ? full : null;
}

function answer(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'X-Content-Type-Options': 'nosniff' });
  res.end(text + '\n');
}

// Over HTTPS the server's own certificate is offered at this one address, so a
// phone can install it as trusted (which the offline copy and installing need).
export const CERTIFICATE_PATH = '/quendrel-certificate.crt';

function handler(root, certificatePem) {
  return (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') return answer(res, 405, 'Only GET and HEAD are served here.');
    const urlPath = new URL(req.url, 'http://site').pathname;
    if (certificatePem && urlPath === CERTIFICATE_PATH) {
      res.writeHead(200, { 'Content-Type': 'application/x-x509-ca-cert', 'Content-Length': certificatePem.length });
      return res.end(req.method === 'HEAD' ? undefined : certificatePem);
    }
    const file = fileForUrlPath(root, urlPath);
    if (!file) return answer(res, 404, `Nothing at ${urlPath} in the web build.`);
    const size = statSync(file).size;
    res.writeHead(200, {
      'Content-Type': TYPES[extname(file).toLowerCase()] || 'application/octet-stream',
      'Content-Length': size,
      // Always asked again, so a rebuilt site (and its service worker) is seen at once.
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    });
    if (req.method === 'HEAD') return res.end();
    createReadStream(file).pipe(res);
  };
}

// A static server of the site folder; `tls` is {key, cert} for HTTPS.
export function createSiteServer(root, tls = null) {
  if (!existsSync(join(root, 'index.html'))) {
    throw new Error(`The web build in "${root}" has no index.html; build it with scripts/build-web.sh.`);
  }
  return tls ? createHttpsServer(tls, handler(root, tls.cert)) : createHttpServer(handler(root));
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

// The self-signed certificate for --lan: made with openssl at first use, and made
// again when this machine's addresses are no longer all in it.
export function certificate(folder = dataFolder(), addresses = lanAddresses()) {
  const keyFile = join(folder, 'key.pem');
  const certFile = join(folder, 'cert.pem');
  const namesFile = join(folder, 'names.txt');
  const names = ['DNS:localhost', 'IP:127.0.0.1', ...addresses.map((a) => 'IP:' + a)];
  const covered = existsSync(namesFile) && existsSync(keyFile) && existsSync(certFile) &&
    names.every((n) => readFileSync(namesFile, 'utf8').split('\n').includes(n));
  if (!covered) {
    mkdirSync(folder, { recursive: true, mode: 0o700 });
    console.log(`Making a self-signed certificate for ${names.join(', ')} in ${folder}`);
    // Fixed arguments, no shell: the addresses come from this machine's interfaces.
    execFileSync('openssl', [
      'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-sha256', '-days', '825',
      '-keyout', keyFile, '-out', certFile,
      '-subj', '/CN=Quendrel on this computer',
      '-addext', 'subjectAltName=' + names.join(','),
      '-addext', 'basicConstraints=critical,CA:TRUE,pathlen:0',
      '-addext', 'keyUsage=critical,digitalSignature,keyEncipherment,keyCertSign',
      '-addext', 'extendedKeyUsage=serverAuth',
    ], { stdio: ['ignore', 'ignore', 'pipe'] });
    writeFileSync(namesFile, names.join('\n') + '\n');
  }
  return { key: readFileSync(keyFile), cert: readFileSync(certFile), certFile };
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
    console.log('The certificate is self-signed: the phone warns about it; choose Advanced, then Proceed.');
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

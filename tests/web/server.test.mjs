// The game's web server (scripts/serve-web.mjs) as a phone on the network meets it:
// hostile request targets, files it must not or cannot send, a site folder that is
// rebuilt while it serves, ranges, compressed copies, and the --lan certificate.
// The server runs as its own process (as an unprivileged user when the tests run
// as root, so a file without read permission really cannot be opened), so a request
// that kills it shows as a refused connection on the next one.
//   node --test tests/web/server.test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import {
  chmodSync, cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync,
} from 'node:fs';
import { request as httpRequest } from 'node:http';
import { connect as netConnect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { connect as tlsConnect } from 'node:tls';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { certificate } from '../../scripts/serve-web.mjs';
import { finishSite } from '../../web/finish-site.mjs';
import { FIRST, LAST, outlineOf, subsetFont } from '../../web/subset-font.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const serveScript = resolve(here, '..', '..', 'scripts', 'serve-web.mjs');
const NOBODY = 65534;

let scratch, site, server, port;

// The whole site as built: the page files, a stand-in game of a few kilobytes each
// (text that compresses), and files the server must keep to itself.
function makeSite(folder) {
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'quendrel.js'), 'var Module = Module || {};\n'.repeat(400));
  writeFileSync(join(folder, 'quendrel.wasm'), Buffer.alloc(20000, 7));
  writeFileSync(join(folder, 'quendrel.data'), 'level data '.repeat(900));
  finishSite(folder);
  writeFileSync(join(folder, '.hidden'), 'secret');
  mkdirSync(join(folder, '.git'));
  writeFileSync(join(folder, '.git', 'config'), '[core]');
  mkdirSync(join(folder, 'notes'));
  writeFileSync(join(folder, 'notes', '.env'), 'KEY=1');
  writeFileSync(join(folder, 'locked.txt'), 'nobody may read this');
  chmodSync(join(folder, 'locked.txt'), 0o000);
}

function startServer() {
  return new Promise((resolveStart, reject) => {
    const asRoot = process.getuid && process.getuid() === 0;
    // As root the server runs as nobody, who may not see into the checkout: it
    // runs a copy of the script kept beside the test site.
    const script = asRoot ? join(scratch, 'serve-web.mjs') : serveScript;
    if (asRoot) cpSync(serveScript, script);
    const child = spawn(process.execPath, [script, '--site', site, '--port', '0'], {
      stdio: ['ignore', 'pipe', 'pipe'],
      ...(asRoot ? { uid: NOBODY, gid: NOBODY } : {}),
    });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/localhost:(\d+)\//.exec(out);
      if (m) resolveStart({ child, port: Number(m[1]) });
    });
    child.stderr.on('data', (d) => (out += d));
    child.on('exit', (code) => reject(new Error(`The server stopped at start (exit ${code}): ${out}`)));
  });
}

// One request over a raw socket, exactly as written; the answer's status line and headers.
function raw(text) {
  return new Promise((resolveRaw, reject) => {
    const socket = netConnect(port, '127.0.0.1');
    let data = '';
    socket.on('connect', () => socket.write(text));
    socket.on('data', (d) => (data += d));
    socket.on('end', () => resolveRaw(data));
    socket.on('error', reject);
  });
}

function get(path, headers = {}) {
  return new Promise((resolveGet, reject) => {
    const req = httpRequest({ host: '127.0.0.1', port, path, headers: { ...headers, Connection: 'close' } }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolveGet({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

async function stillServing(after) {
  const page = await get('/').catch((e) => assert.fail(`The server stopped after ${after}: ${e.message}`));
  assert.equal(page.status, 200, `the page is served after ${after}`);
}

describe('the web server', () => {
  before(async () => {
    scratch = mkdtempSync(join(tmpdir(), 'quendrel-serve-'));
    chmodSync(scratch, 0o755);
    site = join(scratch, 'site');
    makeSite(site);
    ({ child: server, port } = await startServer());
  });

  after(() => {
    server?.kill();
    if (scratch) rmSync(scratch, { recursive: true, force: true });
  });

  test('a request target that is no path of the site is answered 400, and serving goes on', async () => {
    for (const target of ['//', '///', '//a:99999/', '//evil.example/index.html', '*', 'http://a:99999/', 'index.html']) {
      const answer = await raw(`GET ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`).catch(() => '');
      assert.match(answer, /^HTTP\/1\.1 400 /, `GET ${target} is refused with 400 (got ${JSON.stringify(answer.slice(0, 40))})`);
      await stillServing(`GET ${target}`);
    }
    const garbage = await raw('\x16\x03\x01 not http at all\r\n\r\n').catch(() => '');
    assert.match(garbage, /^HTTP\/1\.1 400 /, 'a request that is not HTTP is refused');
    await stillServing('a request that is not HTTP');
  });

  test('dotfiles, missing and unreadable files are refused, and serving goes on', async () => {
    const cases = [
      ['/.hidden', 404], ['/.git/config', 404], ['/notes/.env', 404], ['/%2egit/config', 404],
      ['/nothing-here.js', 404], ['/../../etc/passwd', 404], ['/locked.txt', 403], ['/notes/', 404],
    ];
    for (const [path, status] of cases) {
      const answer = await get(path).catch((e) => assert.fail(`GET ${path} got no answer: ${e.message}`));
      assert.equal(answer.status, status, `GET ${path}`);
      assert.ok(!/secret|KEY=1|\[core\]|nobody may/.test(answer.body.toString()), `GET ${path} shows nothing of the file`);
      await stillServing(`GET ${path}`);
    }
  });

  test('while the site folder is away the answer is 503; once it is back the site is served again', async () => {
    const away = site + '-away';
    renameSync(site, away);
    try {
      for (const path of ['/', '/quendrel.js']) {
        const answer = await get(path).catch((e) => assert.fail(`GET ${path} got no answer: ${e.message}`));
        assert.equal(answer.status, 503, `GET ${path} with the site away`);
      }
      mkdirSync(site); // a clean rebuild has made the folder but not yet the page
      assert.equal((await get('/')).status, 503, 'an empty site folder is not served');
      rmSync(site, { recursive: true });
    } finally {
      if (existsSync(away)) renameSync(away, site);
    }
    await stillServing('the site folder came back');
    assert.equal((await get('/quendrel.js')).status, 200);
  });

  test('a Range request gets those bytes; one outside the file is answered 416', async () => {
    const file = readFileSync(join(site, 'quendrel.data'));
    const size = file.length;
    const cases = [
      ['bytes=0-9', 0, 9], ['bytes=100-', 100, size - 1], ['bytes=-25', size - 25, size - 1],
      [`bytes=10-${size + 500}`, 10, size - 1],
    ];
    for (const [range, start, end] of cases) {
      const answer = await get('/quendrel.data', { Range: range, 'Accept-Encoding': 'br, gzip' });
      assert.equal(answer.status, 206, range);
      assert.equal(answer.headers['content-range'], `bytes ${start}-${end}/${size}`, range);
      assert.equal(answer.headers['content-encoding'], undefined, `${range}: a range is of the file's own bytes`);
      assert.deepEqual(answer.body, file.subarray(start, end + 1), range);
    }
    for (const range of [`bytes=${size}-`, 'bytes=-0']) {
      const answer = await get('/quendrel.data', { Range: range });
      assert.equal(answer.status, 416, range);
      assert.equal(answer.headers['content-range'], `bytes */${size}`, range);
    }
    const whole = await get('/quendrel.data', { Range: 'bytes=0-1,5-6' });
    assert.equal(whole.status, 200, 'several ranges: the whole file');
    assert.deepEqual(whole.body, file);
    assert.equal((await get('/quendrel.data')).headers['accept-ranges'], 'bytes');
  });

  test('each file is sent compressed as the browser accepts, and the same bytes come out', async () => {
    const decoders = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (b) => b };
    const cases = [
      ['br, gzip, deflate', 'br'], ['gzip, deflate, br;q=0', 'gzip'], ['gzip', 'gzip'], ['identity', undefined],
      ['', undefined], ['*', 'br'],
    ];
    for (const file of ['quendrel.js', 'quendrel.wasm', 'quendrel.data', 'index.html', 'sw.js']) {
      const original = readFileSync(join(site, file));
      for (const [accept, encoding] of cases) {
        const answer = await get('/' + file, { 'Accept-Encoding': accept });
        assert.equal(answer.status, 200);
        assert.equal(answer.headers['content-encoding'], encoding, `${file} for "${accept}"`);
        assert.equal(answer.headers.vary, 'Accept-Encoding', `${file}: caches keep the encodings apart`);
        assert.deepEqual(decoders[encoding](answer.body), original, `${file} for "${accept}" unpacks to the file`);
        if (encoding) assert.ok(answer.body.length < original.length / 2, `${file} is smaller ${encoding}-compressed`);
      }
    }
    const worker = readFileSync(join(site, 'sw.js'), 'utf8');
    assert.ok(!/\.(br|gz)"/.test(worker), 'the offline copy keeps no compressed copies');
  });

  test('a file copied in again after the build is sent as it now is, not as its older compressed copy', async () => {
    const file = join(site, 'quendrel.js');
    const fresh = 'var Module = {fresh: true};\n'.repeat(300);
    await new Promise((r) => setTimeout(r, 20)); // a later modification time than the copies
    writeFileSync(file, fresh);
    const answer = await get('/quendrel.js', { 'Accept-Encoding': 'br, gzip' });
    assert.equal(answer.headers['content-encoding'], undefined);
    assert.equal(answer.body.toString(), fresh);
  });
});

describe('the --lan certificate', () => {
  let folder;
  before(() => {
    folder = mkdtempSync(join(tmpdir(), 'quendrel-cert-'));
  });
  after(() => rmSync(folder, { recursive: true, force: true }));

  const text = (file) => execFileSync('openssl', ['x509', '-in', file, '-noout', '-text'], { encoding: 'utf8' });
  const section = (dump, name) => {
    const m = new RegExp(`X509v3 ${name}:[^\\n]*\\n((?:\\s{16,}[^\\n]*\\n)+)`).exec(dump);
    return m ? m[1].replace(/\s+/g, ' ').trim() : null;
  };

  test('the phone trusts an authority limited to the served addresses, whose key is gone; the server\'s own is no authority', () => {
    const made = certificate(folder, ['192.168.1.20', '10.0.0.7']);
    const server = text(join(folder, 'cert.pem'));
    assert.equal(section(server, 'Basic Constraints'), 'CA:FALSE');
    assert.equal(section(server, 'Extended Key Usage'), 'TLS Web Server Authentication');
    assert.doesNotMatch(section(server, 'Key Usage'), /Certificate Sign/);
    assert.equal(section(server, 'Subject Alternative Name'),
      'DNS:localhost, IP Address:127.0.0.1, IP Address:192.168.1.20, IP Address:10.0.0.7');

    const trusted = text(made.certFile);
    assert.equal(made.certFile, join(folder, 'ca.pem'));
    assert.deepEqual(made.ca, readFileSync(made.certFile), 'what is offered to the phone is the limited authority');
    assert.match(trusted, /X509v3 Name Constraints: critical/);
    assert.equal(section(trusted, 'Name Constraints'),
      'Permitted: DNS:localhost IP:127.0.0.1/255.255.255.255 IP:192.168.1.20/255.255.255.255 IP:10.0.0.7/255.255.255.255');
    assert.equal(section(trusted, 'Basic Constraints'), 'CA:TRUE, pathlen:0');
    assert.equal(section(trusted, 'Extended Key Usage'), 'TLS Web Server Authentication');
    const keys = execFileSync('grep', ['-l', 'PRIVATE KEY', '-r', folder], { encoding: 'utf8' }).trim().split('\n');
    assert.deepEqual(keys, [join(folder, 'key.pem')], 'only the server\'s own key is kept; the authority\'s was deleted');
    execFileSync('openssl', ['verify', '-CAfile', made.certFile, join(folder, 'cert.pem')]);
  });

  test('a certificate the older server made (itself an authority) is made again, and a TLS client trusting it connects', async () => {
    const old = mkdtempSync(join(tmpdir(), 'quendrel-cert-old-'));
    try {
      // What the server used to make: a self-signed authority with no name constraints.
      execFileSync('openssl', [
        'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-sha256', '-days', '825', '-keyout', join(old, 'key.pem'),
        '-out', join(old, 'cert.pem'), '-subj', '/CN=old', '-addext', 'subjectAltName=DNS:localhost,IP:127.0.0.1',
        '-addext', 'basicConstraints=critical,CA:TRUE,pathlen:0',
        '-addext', 'keyUsage=critical,digitalSignature,keyEncipherment,keyCertSign',
      ], { stdio: 'ignore' });
      writeFileSync(join(old, 'names.txt'), 'DNS:localhost\nIP:127.0.0.1\n');
      const tls = certificate(old, []);
      assert.equal(section(text(join(old, 'cert.pem')), 'Basic Constraints'), 'CA:FALSE', 'the old authority was replaced');
      assert.match(text(tls.certFile), /Name Constraints: critical/);

      const tlsSite = join(old, 'site');
      mkdirSync(tlsSite);
      cpSync(join(here, '..', '..', 'web', 'index.html'), join(tlsSite, 'index.html'));
      const { createSiteServer } = await import('../../scripts/serve-web.mjs');
      const https = createSiteServer(tlsSite, tls);
      await new Promise((r) => https.listen(0, '127.0.0.1', r));
      try {
        const authorized = await new Promise((resolveTls, reject) => {
          const socket = tlsConnect({ host: '127.0.0.1', port: https.address().port, ca: tls.ca }, () => {
            resolveTls(socket.authorized);
            socket.end();
          });
          socket.on('error', reject);
        });
        assert.equal(authorized, true, 'a client trusting only the limited authority accepts the server');
      } finally {
        https.closeAllConnections();
        https.close();
      }
    } finally {
      rmSync(old, { recursive: true, force: true });
    }
  });
});

test('the web font keeps every character the game draws, outline for outline, and little else', () => {
  const file = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
  if (!existsSync(file)) return; // fonts-dejavu-core is what the web build packs
  const font = readFileSync(file);
  const small = subsetFont(font);
  for (let code = FIRST; code <= LAST; code++) {
    assert.deepEqual(outlineOf(small, code), outlineOf(font, code), `U+${code.toString(16)} is drawn as before`);
  }
  assert.ok(outlineOf(font, 0x416).length > 0 && outlineOf(small, 0x416).length === 0, 'an undrawn letter is left out');
  assert.ok(small.length < font.length / 4, `the font shrinks (${small.length} of ${font.length} bytes)`);
});

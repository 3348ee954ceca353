// The page's server: it serves the regular files inside its folder, and no
// listing, no link (to a file outside or in), no path out of the folder; it
// listens on 127.0.0.1 only, and a bad or taken port is one line.
'use strict';
const assert = require('node:assert');
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {after, before, test} = require('node:test');
const {serve} = require('../../tools/page-server/page_server');

const kServer = path.join(__dirname, '../../tools/page-server/page_server.js');
let root, server;

before(async () => {
  root = fs.mkdtempSync(path.join(os.tmpdir(), 'page-server-'));
  const served = path.join(root, 'served');
  fs.mkdirSync(path.join(served, 'folder'), {recursive: true});
  fs.mkdirSync(path.join(root, 'outside'));
  fs.writeFileSync(path.join(served, 'index.html'), '<p>page</p>');
  fs.writeFileSync(path.join(served, 'app.js'), 'app');
  fs.writeFileSync(path.join(served, '.hidden'), 'hidden');
  fs.writeFileSync(path.join(served, 'folder', 'inner.png'), 'png');
  fs.writeFileSync(path.join(root, 'outside', 'secret.txt'), 'secret');
  fs.symlinkSync('/etc/passwd', path.join(served, 'passwd'));
  fs.symlinkSync(path.join(root, 'outside'), path.join(served, 'out'));
  fs.symlinkSync('app.js', path.join(served, 'same.js'));
  server = await serve([{prefix: '/', dir: served}]);
});

after(async () => {
  await server?.close();
  fs.rmSync(root, {recursive: true, force: true});
});

// A request with its path sent as it is, not normalized as fetch() would.
function request(rawPath, method = 'GET') {
  return new Promise((resolve, reject) => {
    const call = http.request({host: '127.0.0.1', port: server.port, path: rawPath, method}, (response) => {
      let body = '';
      response.on('data', (chunk) => body += chunk);
      response.on('end', () => resolve({status: response.statusCode, type: response.headers['content-type'], body}));
    });
    call.on('error', reject);
    call.end();
  });
}

test('serves the files in its folder and nothing else', async () => {
  const cases = [
    ['/', 200, '<p>page</p>', 'text/html'],
    ['/index.html', 200, '<p>page</p>', 'text/html'],
    ['/app.js', 200, 'app', 'text/javascript'],
    ['/folder/inner.png', 200, 'png', 'image/png'],
    ['/%61pp.js', 200, 'app', 'text/javascript'],
    ['/missing.js', 404],
    ['/folder', 404],  // a folder without index.html is not listed
    ['/folder/', 404],
    ['/passwd', 404],  // a link out of the folder
    ['/out/secret.txt', 404],  // through a linked folder
    ['/same.js', 404],  // a link, even to a file inside
    ['/.hidden', 404],
    ['/../outside/secret.txt', 404],
    ['/%2e%2e/outside/secret.txt', 404],
    ['/folder%2f..%2f..%2foutside%2fsecret.txt', 404],
    ['/app.js%00.png', 404],
    ['/%zz', 400],
  ];
  for (const [rawPath, status, body, type] of cases) {
    const answer = await request(rawPath);
    assert.strictEqual(answer.status, status, rawPath);
    if (body !== undefined) assert.deepStrictEqual([answer.body, answer.type], [body, type], rawPath);
    else assert.ok(!answer.body.includes('secret') && !answer.body.includes('root:'), rawPath);
  }
});

test('answers GET and HEAD only', async () => {
  assert.deepStrictEqual(await request('/app.js', 'HEAD'), {status: 200, type: 'text/javascript', body: ''});
  assert.strictEqual((await request('/app.js', 'POST')).status, 405);
});

test('listens on 127.0.0.1 only', () => {
  assert.strictEqual(server.address, '127.0.0.1');
});

// Runs the server as `make serve` does; resolves to its status and output
// once it ends, or kills it once it has said where it serves.
function runServer(port) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [kServer, path.join(root, 'served'), port]);
    let out = '', err = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      if (out.includes('\n')) child.kill('SIGINT');
    });
    child.stderr.on('data', (chunk) => err += chunk);
    child.on('close', (status) => resolve({status, out, err}));
  });
}

test('a bad or taken port is one line; a good one says where it serves', async () => {
  for (const port of ['0', '65536', 'x', '']) {
    const run = await runServer(port);
    assert.strictEqual(run.status, 1, port);
    assert.strictEqual(run.err, `make serve: WEB_PORT must be a port number from 1 to 65535, not '${port}'\n`);
  }
  const taken = await runServer(String(server.port));
  assert.strictEqual(taken.status, 1);
  assert.strictEqual(taken.err, `make serve: cannot serve on port ${server.port} (it is in use); ` +
                                `try another: make serve WEB_PORT=${server.port + 1}\n`);
  const free = await serve([{prefix: '/', dir: root}]);
  const port = free.port;
  await free.close();
  const good = await runServer(String(port));
  assert.strictEqual(good.out, `Serving the show at http://127.0.0.1:${port}/ (Ctrl-C stops it)\n`);
  assert.strictEqual(good.status, 0);
});

// A static file server on 127.0.0.1 for the web page (`make serve`) and its
// tests. It serves the regular files inside its folders and nothing else:
// no folder listings, no symbolic links (so nothing outside), no names with
// . or .. in their path.
//
// As a program: node page_server.js FOLDER PORT, serving FOLDER at /.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png',
};

// The file that `urlPath` names in `mounts`, or null when it names none
// that is served: a path of plain names below the mount's folder, each a
// real folder and the last a regular file, none of them a link.
function fileFor(mounts, urlPath) {
  const mount = mounts.find((m) => urlPath.startsWith(m.prefix));
  if (!mount) return null;
  const name = urlPath.slice(mount.prefix.length) || 'index.html';
  const parts = name.split('/');
  if (parts.some((part) => part === '' || part.startsWith('.') || part.includes('\0'))) return null;
  if ((mount.hide || []).includes(name)) return null;
  let file = mount.dir;
  for (const [i, part] of parts.entries()) {
    file = path.join(file, part);
    const info = fs.lstatSync(file, {throwIfNoEntry: false});
    const last = i === parts.length - 1;
    if (!info || (last ? !info.isFile() : !info.isDirectory())) return null;
  }
  return file;
}

// Opens `file` unless it became a link since it was looked at.
function openFile(file) {
  try {
    const fd = fs.openSync(file, fs.constants.O_RDONLY | fs.constants.O_NOFOLLOW);
    const info = fs.fstatSync(fd);
    if (info.isFile()) return {fd, size: info.size};
    fs.closeSync(fd);
  } catch {
    // Gone, unreadable or a link: not served.
  }
  return null;
}

function answer(mounts, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, {Allow: 'GET, HEAD'}).end();
    return;
  }
  let urlPath;
  try {
    urlPath = decodeURIComponent(new URL(request.url, 'http://host').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  const file = fileFor(mounts, urlPath);
  const opened = file && openFile(file);
  if (!opened) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, {
    'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
    'Content-Length': opened.size,
    'X-Content-Type-Options': 'nosniff',
  });
  if (request.method === 'HEAD') {
    fs.closeSync(opened.fd);
    response.end();
    return;
  }
  fs.createReadStream(null, {fd: opened.fd}).on('error', () => response.destroy()).pipe(response);
}

// mounts: [{prefix, dir, hide: [names]}], the first matching prefix wins.
// Resolves to {url, address, port, close()} once listening on `port` of
// 127.0.0.1 (0: a free one); rejects with the error of a port that cannot
// be had.
function serve(mounts, port = 0) {
  const server = http.createServer((request, response) => answer(mounts, request, response));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const {address, port: listening} = server.address();
      resolve({
        url: `http://127.0.0.1:${listening}`, address, port: listening,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// `make serve`: a port that is taken or bad is one line, and the address is
// the last line.
async function main([folder, text]) {
  const port = /^\d{1,5}$/.test(text ?? '') ? Number(text) : 0;
  if (!(port > 0 && port < 65536)) {
    console.error(`make serve: WEB_PORT must be a port number from 1 to 65535, not '${text ?? ''}'`);
    process.exit(1);
  }
  try {
    await serve([{prefix: '/', dir: folder}], port);
  } catch (error) {
    const why = {EADDRINUSE: 'it is in use', EACCES: 'permission denied'}[error.code] || error.code || error.message;
    console.error(`make serve: cannot serve on port ${port} (${why}); try another: make serve WEB_PORT=${port % 65535 + 1}`);
    process.exit(1);
  }
  process.on('SIGINT', () => process.exit(0));
  console.log(`Serving the show at http://127.0.0.1:${port}/ (Ctrl-C stops it)`);
}

if (require.main === module) main(process.argv.slice(2));

module.exports = {serve};

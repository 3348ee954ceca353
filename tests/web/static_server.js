// A static file server on 127.0.0.1 for the page tests. Each mount maps a URL
// prefix to a folder, less the files it hides.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png',
};

// mounts: [{prefix, dir, hide: [names]}], the first matching prefix wins.
// Resolves to {url, close()} once listening on a free port.
function serve(mounts) {
  const server = http.createServer((request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const mount = mounts.find((m) => urlPath.startsWith(m.prefix));
    const name = urlPath.slice(mount.prefix.length) || 'index.html';
    const file = path.join(mount.dir, name);
    if (name.includes('..') || (mount.hide || []).includes(name) || !fs.statSync(file, {throwIfNoEntry: false})?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(name)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}`,
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

module.exports = {serve};

// Debian's Chromium, headless, as the page's tests drive it through
// playwright-core: quiet (no updates, sync or first-run pages), and without
// its sandbox when run as root, where it would refuse to start.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const {chromium} = require('playwright-core');

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error(`none of ${names.join(', ')} on PATH`);
}

function launchChromium() {
  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({executablePath: findOnPath(['chromium', 'chromium-browser']), args});
}

module.exports = {launchChromium};

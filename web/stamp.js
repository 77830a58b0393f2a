// Names a browser build and writes the files that carry its name into the build folder: the page
// (index.html, which asks for every file with "?v=<build>"), the service worker (sw.js, with the
// SHA-256 of each file it stores) and the web app manifest. The name is the start of a SHA-256
// over the script, the wasm, the packed content, the icons and these templates, so any change to
// what the player downloads is a new build, and the same files always make the same name.
// Usage: node web/stamp.js <build folder>
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
// What the game downloads, each named in the build; the page and the manifest come on top.
const built = ['lightfoot.js', 'lightfoot.wasm', 'lightfoot.data'];
const icons = ['icon-192.png', 'icon-512.png'];
const templates = ['index.html', 'sw.js', 'manifest.webmanifest'];

function stamp(folder) {
  const read = (name) => fs.readFileSync(path.join(folder, name));
  const template = (name) => fs.readFileSync(path.join(__dirname, name), 'utf8');
  const name = crypto.createHash('sha256');
  for (const file of [...built, ...icons]) name.update(`${file} ${sha256(read(file))}\n`);
  for (const file of templates) name.update(`${file} ${sha256(template(file))}\n`);
  const build = name.digest('hex').slice(0, 16);

  const page = template('index.html').replaceAll('@BUILD@', build);
  fs.writeFileSync(path.join(folder, 'index.html'), page);
  fs.writeFileSync(path.join(folder, 'manifest.webmanifest'), template('manifest.webmanifest'));
  const files = [
    { url: './', sha256: sha256(page) },
    ...built.map((file) => ({ url: `${file}?v=${build}`, sha256: sha256(read(file)) })),
    ...[...icons, 'manifest.webmanifest'].map((file) => ({ url: file, sha256: sha256(read(file)) })),
  ];
  const worker = template('sw.js').replace('@BUILD@', build)
    .replace('@FILES@', JSON.stringify(files, null, 2));
  fs.writeFileSync(path.join(folder, 'sw.js'), worker);
  return build;
}

module.exports = { stamp };

if (require.main === module) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node web/stamp.js <build folder>');
    process.exit(2);
  }
  try {
    console.log(`web: build ${stamp(folder)}`);
  } catch (error) {
    console.error(`web/stamp.js: ${error.message}`);
    process.exit(1);
  }
}

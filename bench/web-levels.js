// The level the browser measurements play: the busiest one (the most obstacles, the later one on
// a tie) of data/config.json, or the one named as "LOCATION:LEVEL" (LEVEL counting from 1).
'use strict';
const fs = require('fs');
const path = require('path');

function busiestLevel(wanted) {
  if (wanted) {
    const [location, level] = wanted.split(':');
    return { location, level: Number(level) };
  }
  const file = path.join(__dirname, '..', 'data', 'config.json');
  const config = JSON.parse(fs.readFileSync(file, 'utf8'));
  let best = null;
  for (const location of config.locations) {
    location.levels.forEach((level, i) => {
      if (!best || level.obstacles.length >= best.obstacles) {
        best = { location: location.id, level: i + 1, obstacles: level.obstacles.length };
      }
    });
  }
  return best;
}

module.exports = { busiestLevel };

// Packs the page's scripts for serving: node scripts/web-pack.mjs OUT IN... writes the IN files,
// one after the other, to OUT with their comments and indentation left out (a third of their
// size, gzipped), and nothing else changed: each token as written, a line break kept wherever
// the source had one between two tokens (so that no statement runs into the next), one space
// where it had spaces. Each script is wrapped in its own function or is a worker's, so running
// them one after the other is running them in turn. Acorn (Debian's node-acorn, which
// emscripten uses too) reads them.
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
let acorn;
try {
  acorn = require('acorn');
} catch {
  acorn = require('/usr/share/nodejs/acorn');
}

export function pack(source) {
  let out = '', last = 0;
  for (const token of acorn.tokenizer(source, {ecmaVersion: 'latest', allowHashBang: true})) {
    const gap = source.slice(last, token.start);
    // Comments are in the gaps; what is left of a gap is white space.
    const code = gap.replace(
        /\/\*[\s\S]*?\*\/|\/\/[^\n]*/g, (comment) => comment.includes('\n') ? '\n' : ' ');
    if (/\n/.test(code))
      out += '\n';
    else if (code.length > 0 && out.length > 0)
      out += ' ';
    out += source.slice(token.start, token.end);
    last = token.end;
  }
  return out.trimStart() + '\n';
}

if (process.argv[1] && import.meta.url.endsWith(process.argv[1].split('/').pop())) {
  const [out, ...inputs] = process.argv.slice(2);
  writeFileSync(out, inputs.map((file) => pack(readFileSync(file, 'utf8'))).join(''));
}

// Saving the picture: the worker sends the exact indices and colours it shows and the key
// recording that made them, and the page downloads them as an 8-bit indexed PNG, named as the
// desktop names it, the recording in a zTXt chunk as the desktop writes it (docs/recording.md).
'use strict';
self.spray ??= {};
spray.save = (() => {
  const crcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c;
  });

  function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  function chunk(type, data) {
    const out = new Uint8Array(12 + data.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, data.length);
    out.set(Array.from(type, (ch) => ch.charCodeAt(0)), 4);
    out.set(data, 8);
    view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
    return out;
  }

  async function deflate(bytes) {
    const zlib = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
    return new Uint8Array(await new Response(zlib).arrayBuffer());
  }

  // The recording's text chunk: the keyword, a zero byte, compression method 0, the zlib text.
  async function recordingChunk(text) {
    const keyword = 'spray-recording';
    const packed = await deflate(new TextEncoder().encode(text));
    const data = new Uint8Array(keyword.length + 2 + packed.length);
    data.set(Array.from(keyword, (ch) => ch.charCodeAt(0)), 0);
    data.set(packed, keyword.length + 2);  // the zero byte and method 0 are already 0
    return chunk('zTXt', data);
  }

  // An 8-bit indexed PNG of width x height indices (row by row) and 256 colours (r, g, b each),
  // with the key recording's text when there is one.
  async function indexedPng(width, height, indices, colours, recording) {
    const header = new Uint8Array(13);
    const view = new DataView(header.buffer);
    view.setUint32(0, width);
    view.setUint32(4, height);
    header.set([8, 3, 0, 0, 0], 8);  // 8 bits, palette, deflate, no filters, not interlaced
    const rows = new Uint8Array((width + 1) * height);  // each row: filter 0, then its indices
    for (let y = 0; y < height; ++y)
      rows.set(indices.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
    const data = await deflate(rows);
    const signature = new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]);
    const parts = [signature, chunk('IHDR', header), chunk('PLTE', colours), chunk('IDAT', data)];
    if (recording) parts.push(await recordingChunk(recording));
    parts.push(chunk('IEND', new Uint8Array(0)));
    return new Blob(parts, {type: 'image/png'});
  }

  // Downloads the worker's picture message {name, width, height, indices, colours, recording}.
  async function download(m) {
    const link = document.createElement('a');
    link.href =
        URL.createObjectURL(await indexedPng(m.width, m.height, m.indices, m.colours, m.recording));
    link.download = m.name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  return {download, crc32, deflate};
})();

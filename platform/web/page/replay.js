// Replaying a painting in the page: the key recording out of a picture spray saved (opened or
// dropped), or out of a shared link (#replay=...: the recording's text, deflated and in URL-safe
// base64). The file's checks are the desktop's (docs/recording.md), with its reasons and its
// limits: the text is unpacked in pieces and refused once it passes the most a recording may
// have (16 MiB), and the program in the worker checks the text itself when it starts, with the
// desktop's reader and its limits of frames, runs and sets of keys.
'use strict';
self.spray ??= {};
spray.replay = (() => {
  const keyword = 'spray-recording';
  // record/key_recording.h's kMostTextBytes and png/recording_chunk.h's kMostPictureFileBytes.
  const mostFileBytes = 64 * 1024 * 1024, mostTextBytes = 16 * 1024 * 1024;
  const linkStart = '#replay=';

  async function inflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
    const reader = stream.getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      size += value.length;
      if (size > mostTextBytes) {
        reader.cancel().catch(() => {});
        throw new Error('its recording is too large (more than 16 MiB of text)');
      }
      parts.push(value);
    }
    return new Uint8Array(await new Blob(parts).arrayBuffer());
  }

  // The recording's text out of a PNG file's bytes; throws an Error saying what is wrong.
  async function fromPng(bytes) {
    const fail = (why) => {
      throw new Error(why);
    };
    if (bytes.length > mostFileBytes)
      fail('it is too large for a picture of spray (at most 64 MiB)');
    const signature = [137, 80, 78, 71, 13, 10, 26, 10];
    if (bytes.length < 8 || signature.some((b, i) => bytes[i] !== b)) fail('it is not a PNG file');
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let packed = null;
    for (let at = 8, first = true;; first = false) {
      if (bytes.length - at < 12) fail('it is cut short: the PNG ends before its last chunk');
      const length = view.getUint32(at);
      if (length > 0x7fffffff || bytes.length - at - 12 < length)
        fail('it is cut short or damaged: a chunk runs past the end of the file');
      const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
      if (spray.save.crc32(bytes.subarray(at + 4, at + 8 + length)) !==
          view.getUint32(at + 8 + length))
        fail('it is damaged: a chunk\'s check sum is wrong');
      if (first && type !== 'IHDR') fail('it is damaged: it does not start with the PNG\'s header');
      if (type === 'IEND') break;
      const body = bytes.subarray(at + 8, at + 8 + length);
      if (type === 'zTXt' && body.length > keyword.length && body[keyword.length] === 0 &&
          String.fromCharCode(...body.subarray(0, keyword.length)) === keyword) {
        if (packed !== null) fail('it holds two recordings');
        packed = body.subarray(keyword.length + 1);
      }
      at += 12 + length;
    }
    if (packed === null) fail('it holds no recording of spray');
    if (packed.length === 0 || packed[0] !== 0)
      fail('its recording chunk is damaged: an unknown compression method');
    let text;
    try {
      text = await inflate(packed.subarray(1));
    } catch (error) {
      if (error.message.startsWith('its recording')) throw error;
      fail('its recording chunk is damaged: the compressed text is cut short or corrupt');
    }
    return byteText(text);
  }

  // The bytes as a string of one character each, its code the byte's value (the program's
  // reader takes it back byte for byte). Not TextDecoder's 'latin1', which is windows-1252:
  // bytes 0x80 to 0x9f would come back as other bytes.
  function byteText(bytes) {
    const parts = [];
    for (let at = 0; at < bytes.length; at += 8192)
      parts.push(String.fromCharCode.apply(null, bytes.subarray(at, at + 8192)));
    return parts.join('');
  }

  function toBase64Url(bytes) {
    let binary = '';
    for (const b of bytes) binary += String.fromCharCode(b);
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The page's address with the recording as its fragment.
  async function link(text) {
    const packed = await spray.save.deflate(new TextEncoder().encode(text));
    return location.href.split('#')[0] + linkStart + toBase64Url(packed);
  }

  // The recording's text of a shared link's fragment, null when it has none; throws an Error
  // saying what is wrong with a damaged one.
  async function fromLink(hash) {
    if (!hash.startsWith(linkStart)) return null;
    let packed;
    try {
      const binary = atob(hash.slice(linkStart.length).replace(/-/g, '+').replace(/_/g, '/'));
      packed = Uint8Array.from(binary, (ch) => ch.charCodeAt(0));
    } catch {
      throw new Error('its recording is not in URL-safe base64');
    }
    try {
      return byteText(await inflate(packed));
    } catch (error) {
      if (error.message.startsWith('its recording')) throw error;
      throw new Error('its recording is damaged: the compressed text is cut short or corrupt');
    }
  }

  return {fromPng, link, fromLink, mostFileBytes};
})();

// The page's worker for reading an opened or dropped picture (page.js): the recording's text out
// of the PNG file, its checksums and inflating off the page's thread, so that a large file holds
// up nothing on the page. Message in: {file, serial}; out: {serial, text} or {serial, why}.
'use strict';
importScripts('save.js', 'replay.js');
addEventListener('message', async ({data: {file, serial}}) => {
  try {
    postMessage(
        {serial, text: await spray.replay.fromPng(new Uint8Array(await file.arrayBuffer()))});
  } catch (error) {
    postMessage({serial, why: error.message});
  }
});

// Arguments: key ("ArrowLeft" or "ArrowRight"), code and modifiers (1 Control, 2 Shift, 4 Alt,
// 8 Meta). Returns false when the page cancelled the event.
const target = document.activeElement || document.body || document.documentElement;
const event = new KeyboardEvent('keydown', {
  view: window,
  bubbles: true,
  cancelable: true,
  composed: true,
  key,
  code,
  ctrlKey: (modifiers & 1) !== 0,
  shiftKey: (modifiers & 2) !== 0,
  altKey: (modifiers & 4) !== 0,
  metaKey: (modifiers & 8) !== 0,
});
return target.dispatchEvent(event);
//# sourceURL=platform/gtk/history_keys.js

// Arguments: type, button, buttons, x, y, screenX, screenY, detail and modifiers (1 Control,
// 2 Shift, 4 Alt, 8 Meta). Returns false when the page cancelled the event.
const target = document.elementFromPoint(x, y) || document.documentElement;
const event = new MouseEvent(type, {
  view: window,
  bubbles: true,
  cancelable: true,
  composed: true,
  button,
  buttons,
  detail,
  clientX: x,
  clientY: y,
  screenX,
  screenY,
  ctrlKey: (modifiers & 1) !== 0,
  shiftKey: (modifiers & 2) !== 0,
  altKey: (modifiers & 4) !== 0,
  metaKey: (modifiers & 8) !== 0,
});
return target.dispatchEvent(event);
//# sourceURL=platform/scripts/mouse_navigation.js

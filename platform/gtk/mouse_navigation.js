// Arguments: type, button, buttons, x, y, screenX, screenY, detail, ctrlKey, shiftKey, altKey,
// metaKey. Returns false when the page cancelled the event.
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
  ctrlKey,
  shiftKey,
  altKey,
  metaKey,
});
return target.dispatchEvent(event);
//# sourceURL=capsule://platform/mouse_navigation.js

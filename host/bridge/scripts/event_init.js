Object.defineProperty(window, '__internal_unstable_listeners_function_id__', {
  value: function (eventData, ids) {
    'use strict';
    const table = window.__internal_unstable_listeners_object_id__;
    const listeners = table && table[eventData.event];
    if (!listeners) return;
    // By index: a page may have replaced the array iterator.
    for (let i = 0; i < ids.length; i++) {
      const id = ids[i];
      const listener = listeners[id];
      if (listener) {
        eventData.id = id;
        window.__SHELL_INTERNALS__.runCallback(listener.handlerId, eventData);
      }
    }
  },
});

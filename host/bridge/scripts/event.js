Object.defineProperty(window, '__SHELL_EVENT_PLUGIN_INTERNALS__', {
  value: {
    unregisterListener(event, eventId) {
      const table = window.__internal_unstable_listeners_object_id__;
      const listeners = table && table[event];
      if (!listeners) return;
      // A missing id throws: the caller holds an id this document never registered.
      window.__SHELL_INTERNALS__.unregisterCallback(listeners[eventId].handlerId);
    },
  },
});

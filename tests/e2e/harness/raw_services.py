"""Stand-ins for a service that is down: listeners on the service's port that take connections
and answer none, or reset them."""

import socket
import struct
import threading
import time

from harness.service import SERVICE_PORT


class RawService:
    """Takes connections on the service's port and hands each to `take`, on a thread."""

    def __init__(self):
        self.listener = socket.create_server(("127.0.0.1", SERVICE_PORT))
        self.connections = []
        self.thread = threading.Thread(target=self._accept, daemon=True)

    def _accept(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.take(connection)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        # Shutting the listener down wakes the accepting thread; closing it alone would not.
        self.listener.shutdown(socket.SHUT_RDWR)
        self.listener.close()
        for connection in self.connections:
            connection.close()
        self.thread.join()


class HangingService(RawService):
    """Accepts connections and answers none of them until released."""

    def __init__(self):
        super().__init__()
        self.accepted = threading.Event()

    def take(self, connection):
        self.connections.append(connection)
        self.accepted.set()


class ResettingService(RawService):
    """Resets each connection at once, noting when."""

    def __init__(self):
        super().__init__()
        self.times = []

    def take(self, connection):
        self.times.append(time.monotonic())
        connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        connection.close()


def tries(connections):
    """When each try began: the engine may open a second connection at once when the first is
    reset, which belongs to the same try."""
    starts = []
    for at in connections:
        if not starts or at - starts[-1] > 0.5:
            starts.append(at)
    return starts

# A loopback FTP server for the lobby's tests. Serves root for one user; while the file named by
# the fourth argument exists, every download stops halfway with an error. Prints its port, then
# serves until its parent goes away or two minutes have passed.
import logging
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password, cut_flag = sys.argv[1:5]


class HalfFile:
    def __init__(self, f):
        self.f = f
        self.name = f.name
        self.closed = False
        self.left = os.fstat(f.fileno()).st_size // 2

    def read(self, n):
        if self.left <= 0:
            raise IOError("transfer cut")
        data = self.f.read(min(n, self.left))
        self.left -= len(data)
        return data

    def close(self):
        self.closed = True
        self.f.close()


class CuttingFS(AbstractedFS):
    def open(self, filename, mode):
        f = super().open(filename, mode)
        if "r" in mode and os.path.exists(cut_flag):
            return HalfFile(f)
        return f


logging.basicConfig(level=logging.ERROR)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
FTPHandler.authorizer = authorizer
FTPHandler.abstracted_fs = CuttingFS
FTPHandler.use_sendfile = False
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.socket.getsockname()[1], flush=True)
parent = os.getppid()
deadline = time.time() + 120
while time.time() < deadline and os.getppid() == parent:
    server.serve_forever(timeout=0.1, blocking=False)
server.close_all()

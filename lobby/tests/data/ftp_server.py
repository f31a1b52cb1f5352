# A loopback FTP server for the lobby's tests. Serves root for one user; while the file named by
# the fourth argument exists, every download stops halfway with an error. The fifth argument, when
# not "-", is where a certificate made here for 127.0.0.1 is written: the server then speaks
# explicit TLS with it and refuses a login without it. The sixth, when not "-", is a file that
# gets every command line the server receives. Prints its port, then serves until its parent
# goes away or two minutes have passed.
import logging
import os
import subprocess
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password, cut_flag = sys.argv[1:5]
certificate = sys.argv[5] if len(sys.argv) > 5 else "-"
command_log = sys.argv[6] if len(sys.argv) > 6 else "-"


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


def make_certificate(path):
    key = path + ".key"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", path, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
    return key


def logging_handler(base):
    class Handler(base):
        def pre_process_command(self, line, cmd, arg):
            if command_log != "-":
                with open(command_log, "a") as f:
                    f.write(line + "\n")
            return super().pre_process_command(line, cmd, arg)
    return Handler


logging.basicConfig(level=logging.ERROR)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
class EarlyHandshakeDTP(TLS_DTPHandler):
    # libcurl secures a data connection as soon as it opens, before it sends the transfer
    # command; the stock handler takes that first read for a hang-up.
    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


if certificate != "-":
    handler = logging_handler(TLS_FTPHandler)
    handler.dtp_handler = EarlyHandshakeDTP
    handler.keyfile = make_certificate(certificate)
    handler.certfile = certificate
    handler.tls_control_required = True
    handler.tls_data_required = True
else:
    handler = logging_handler(FTPHandler)
handler.authorizer = authorizer
handler.abstracted_fs = CuttingFS
handler.use_sendfile = False
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
parent = os.getppid()
deadline = time.time() + 120
while time.time() < deadline and os.getppid() == parent:
    server.serve_forever(timeout=0.1, blocking=False)
server.close_all()

#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests of the real client. Each
// connection gets one answer chosen by the route, then the server closes it. It stops, and every
// connection with it, when it is destroyed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testnet {

struct Reply {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool silent = false;  // read the request and never answer
  // Send only this many bytes of the body, then wait for LocalHttpServer::Release() (-1: all).
  long holdAfter = -1;
};

class LocalHttpServer {
 public:
  using Route = std::function<Reply(const std::string& path)>;

  explicit LocalHttpServer(Route route) : _route(std::move(route)) {
    if (pipe(_stop) != 0) return;
    _listen = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(_listen, 16) != 0) return;
    socklen_t len = sizeof addr;
    getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    _acceptor = std::thread([this] { AcceptLoop(); });
  }

  ~LocalHttpServer() {
    if (_stop[1] >= 0) (void)!write(_stop[1], "x", 1);
    if (_acceptor.joinable()) _acceptor.join();
    for (auto& t : _connections) t.join();
    if (_listen >= 0) close(_listen);
    for (int fd : _stop)
      if (fd >= 0) close(fd);
  }

  int port() const { return _port; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
  int requests() const { return _requests.load(); }
  void Release() { _released.store(true); }

  // A port on which nothing listens: connections to it are refused.
  static int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  // Waits until `fd` is readable or the server stops; false when stopping.
  bool WaitReadable(int fd, int timeoutMs = -1) {
    pollfd p[2] = {{fd, POLLIN, 0}, {_stop[0], POLLIN, 0}};
    if (poll(p, 2, timeoutMs) <= 0) return false;
    return !(p[1].revents & POLLIN);
  }

  void AcceptLoop() {
    for (;;) {
      if (!WaitReadable(_listen)) return;
      int fd = accept(_listen, nullptr, nullptr);
      if (fd < 0) continue;
      _connections.emplace_back([this, fd] { Serve(fd); });
    }
  }

  void Serve(int fd) {
    std::string request;
    char buf[2048];
    while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(fd)) {
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    ++_requests;
    std::string path = "/";
    if (auto sp = request.find(' '); sp != std::string::npos)
      path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    Reply r = _route(path);
    if (r.silent) {
      WaitReadable(_stop[0]);  // until the server stops
      close(fd);
      return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " Test\r\n";
    head += "Content-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n";
    for (auto& [k, v] : r.headers) head += k + ": " + v + "\r\n";
    head += "\r\n";
    size_t first = r.holdAfter < 0 ? r.body.size() : std::min(r.body.size(), static_cast<size_t>(r.holdAfter));
    Send(fd, head + r.body.substr(0, first));
    if (first < r.body.size()) {
      while (!_released.load() && !StopRequested()) usleep(5000);
      Send(fd, r.body.substr(first));
    }
    shutdown(fd, SHUT_WR);
    while (WaitReadable(fd, 1000) && read(fd, buf, sizeof buf) > 0) {
    }
    close(fd);
  }

  bool StopRequested() {
    pollfd p{_stop[0], POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }

  static void Send(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
      ssize_t n = send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return;
      off += static_cast<size_t>(n);
    }
  }

  Route _route;
  int _stop[2] = {-1, -1};
  int _listen = -1;
  int _port = 0;
  std::atomic<int> _requests{0};
  std::atomic<bool> _released{false};
  std::thread _acceptor;
  std::vector<std::thread> _connections;  // touched by the acceptor only, joined after it
};

}  // namespace testnet

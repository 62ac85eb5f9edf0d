/*
 * Writes a byte buffer to a file through raw POSIX calls, looping until all of it is accepted and
 * turning the errno of a failed call into the caller's message.
 */
#include "platform/storage/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  auto fail = [&] {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  };
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail();
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      // close() can overwrite errno, which fail() reads for the message.
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return fail();
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return fail();
  return true;
}

}  // namespace platform

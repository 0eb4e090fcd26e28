#include "runfile/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pricemaps {

bool TakeUpClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Lowest free descriptor first: fd itself, as the ones below it are open by now.
    const int opened = open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    if (opened < 0) return false;
    if (opened != fd) {
      const bool moved = dup2(opened, fd) == fd;
      close(opened);
      if (!moved) return false;
    }
    // The standard descriptors are inherited by the programs this one starts, as usual.
    fcntl(fd, F_SETFD, 0);
  }
  return true;
}

}  // namespace pricemaps

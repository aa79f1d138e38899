/*
 * Forks; the child runs Work and leaves through _exit, skipping destructors, while the parent
 * waits and reads its exit status.
 */
#include "tests/support/GoneProcess.h"

#include <sys/wait.h>
#include <unistd.h>

bool InGoneProcess(const std::function<bool()>& Work) {
    const pid_t child = fork();
    if (child == 0)
        _exit(Work() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

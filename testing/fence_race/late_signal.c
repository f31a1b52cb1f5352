// Preloaded into the simulator: holds each condition-variable broadcast of the software
// renderer's rasterizing threads back for a while, so that a fence signalled late meets a drawing
// thread that has already gone on. With MALLOC_PERTURB_ set, freed memory reads as its pattern:
// a broadcast on such memory is a write into a freed block, and is said and ends the program.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <string.h>
#include <time.h>
#include <stdlib.h>
#include <unistd.h>

static int freed_pattern(const unsigned char* p, size_t n, unsigned char pattern) {
    for (size_t k = 0; k < n; ++k)
        if (p[k] != pattern) return 0;
    return 1;
}

int pthread_cond_broadcast(pthread_cond_t* cond) {
    static int (*real)(pthread_cond_t*) = NULL;
    if (real == NULL) real = (int (*)(pthread_cond_t*))dlvsym(RTLD_NEXT, "pthread_cond_broadcast", "GLIBC_2.3.2");
    char name[16] = "";
    pthread_getname_np(pthread_self(), name, sizeof name);
    if (strncmp(name, "llvmpipe-", 9) == 0) {
        const struct timespec hold = {0, 20 * 1000 * 1000};
        nanosleep(&hold, NULL);
        const char* perturb = getenv("MALLOC_PERTURB_");
        const unsigned char pattern = (unsigned char)(perturb != NULL ? atoi(perturb) : 0);
        if (pattern != 0 && freed_pattern((const unsigned char*)cond, sizeof *cond, pattern)) {
            static const char text[] = "late_signal: a rasterizing thread signals a condition in freed memory\n";
            write(2, text, sizeof text - 1);
            _exit(99);
        }
    }
    return real(cond);
}

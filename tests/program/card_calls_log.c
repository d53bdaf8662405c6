/* Preloaded into Kelmor by held_key_trial.sh: writes every path line (QX_LnXYZ) and path stop
 * (QX_StpMtn) the program sends, with its result and the wall-clock time, to the file named by
 * KELMOR_CARD_CALLS, so that a script counts the jogs of the XY-table window from outside. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static FILE* calls;

static void note(const char* call, int result) {
    pthread_mutex_lock(&lock);
    if (calls == NULL) {
        const char* path = getenv("KELMOR_CARD_CALLS");
        calls = path != NULL ? fopen(path, "a") : NULL;
        if (calls != NULL) {
            setvbuf(calls, NULL, _IOLBF, 0);
        }
    }
    if (calls != NULL) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        fprintf(calls, "%lld.%09ld %s %d\n", (long long)now.tv_sec, now.tv_nsec, call, result);
    }
    pthread_mutex_unlock(&lock);
}

int16_t QX_LnXYZ(double x, double y, double z) {
    static int16_t (*next)(double, double, double);
    if (next == NULL) {
        next = (int16_t(*)(double, double, double))dlsym(RTLD_NEXT, "QX_LnXYZ");
    }
    const int16_t result = next(x, y, z);
    note("line", result);
    return result;
}

int16_t QX_StpMtn(void) {
    static int16_t (*next)(void);
    if (next == NULL) {
        next = (int16_t(*)(void))dlsym(RTLD_NEXT, "QX_StpMtn");
    }
    const int16_t result = next();
    note("stop", result);
    return result;
}

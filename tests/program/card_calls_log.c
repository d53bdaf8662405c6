/* Preloaded into Kelmor by the whole-program tests: writes every path line (QX_LnXYZ), path
 * start (QX_StrtMtn), path stop (QX_StpMtn) and card reset (QX_Reset) the program or its NC
 * library sends, with its result and the wall-clock time, to the file named by
 * KELMOR_CARD_CALLS, so that a script follows the table's motion from outside. The moment the
 * program's main function begins, once its libraries are loaded, is written down as "main". */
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

/* A card call without arguments, passed on and written down as `label`. */
#define LOGGED_CALL_WITHOUT_ARGUMENTS(function, label)                                             \
    int16_t function(void) {                                                                       \
        static int16_t (*next)(void);                                                              \
        if (next == NULL) {                                                                        \
            next = (int16_t(*)(void))dlsym(RTLD_NEXT, #function);                                  \
        }                                                                                          \
        const int16_t result = next();                                                             \
        note(label, result);                                                                       \
        return result;                                                                             \
    }

LOGGED_CALL_WITHOUT_ARGUMENTS(QX_StrtMtn, "start")
LOGGED_CALL_WITHOUT_ARGUMENTS(QX_StpMtn, "stop")
LOGGED_CALL_WITHOUT_ARGUMENTS(QX_Reset, "reset")

/* The C library's start of the program, passed on with main written down first. */
typedef int (*MainFunction)(int, char**, char**);
static MainFunction programMain;

static int notedMain(int argc, char** argv, char** environment) {
    note("main", 0);
    return programMain(argc, argv, environment);
}

int __libc_start_main(MainFunction main, int argc, char** argv, void (*init)(void),
                      void (*fini)(void), void (*rtldFini)(void), void* stackEnd) {
    typedef int (*StartMain)(MainFunction, int, char**, void (*)(void), void (*)(void),
                             void (*)(void), void*);
    const StartMain next = (StartMain)dlsym(RTLD_NEXT, "__libc_start_main");
    programMain = main;
    return next(notedMain, argc, argv, init, fini, rtldFini, stackEnd);
}

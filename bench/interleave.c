/* Times commands round by round, each once per round in turn, so that a
 * machine whose speed drifts during the measurement (a virtual machine's
 * neighbours, a CPU's frequency) weighs on every command alike; prints each
 * command's median and mean wall time in milliseconds, as JSON.
 *   interleave ROUNDS PREPARE COMMAND [PREPARE COMMAND]...
 * PREPARE runs untimed before each run of its COMMAND ("-" for none); both
 * are split at spaces, and run with standard output and error to /dev/null.
 */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

#define MOST_WORDS 32

static void split(char* text, char** words) {
    int count = 0;
    for (char* word = strtok(text, " "); word && count < MOST_WORDS - 1; word = strtok(NULL, " ")) {
        words[count++] = word;
    }
    words[count] = NULL;
}

static double now_ms(void) {
    struct timespec at;
    clock_gettime(CLOCK_MONOTONIC, &at);
    return at.tv_sec * 1e3 + at.tv_nsec / 1e6;
}

static int run(char** words) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child;
    if (posix_spawnp(&child, words[0], &actions, NULL, words, environ) != 0) {
        perror(words[0]);
        exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

static int by_value(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 2) % 2 != 0) {
        fprintf(stderr, "usage: interleave ROUNDS PREPARE COMMAND [PREPARE COMMAND]...\n");
        return 2;
    }
    const int rounds = atoi(argv[1]);
    const int commands = (argc - 2) / 2;
    char* prepare[commands][MOST_WORDS];
    char* command[commands][MOST_WORDS];
    char* names[commands];
    double* times = calloc((size_t)(rounds * commands), sizeof(double));
    for (int c = 0; c < commands; ++c) {
        names[c] = strdup(argv[3 + 2 * c]);
        split(argv[2 + 2 * c], prepare[c]);
        split(argv[3 + 2 * c], command[c]);
    }
    for (int r = 0; r < rounds; ++r) {
        for (int c = 0; c < commands; ++c) {
            if (strcmp(prepare[c][0], "-") != 0) {
                run(prepare[c]);
            }
            const double start = now_ms();
            run(command[c]);
            times[c * rounds + r] = now_ms() - start;
        }
    }
    printf("{\n");
    for (int c = 0; c < commands; ++c) {
        double* mine = times + c * rounds;
        double sum = 0;
        for (int r = 0; r < rounds; ++r) {
            sum += mine[r];
        }
        qsort(mine, (size_t)rounds, sizeof(double), by_value);
        printf("  \"%s\": {\"median\": %.4f, \"mean\": %.4f}%s\n", names[c], mine[rounds / 2],
               sum / rounds, c + 1 < commands ? "," : "");
    }
    printf("}\n");
    return 0;
}

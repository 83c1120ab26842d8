/* The physical floor of each operation: only the system calls it must make,
 * with nothing checked, told or kept. bench/run.sh measures the tool
 * against these in the same run.
 *   floors import EXE MAP   read the map, read the 884-byte table, append
 *                           900 bytes to floor.journal and fsync it, write
 *                           the table back, fdatasync
 *   floors read EXE -       read the whole file once
 *   floors export EXE MAP   read the table, write 222 lines to a temporary,
 *                           fsync, rename it to MAP, fsync the folder
 */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <libgen.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#define TABLE_OFFSET 7196376
#define TEAMS 221
#define TABLE_SIZE (TEAMS * 4)

static int fail(const char* what) {
    perror(what);
    return 1;
}

static int import_floor(const char* exe, const char* map) {
    char block[65536];
    unsigned char table[TABLE_SIZE];
    const int in = open(map, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return fail(map);
    }
    while (read(in, block, sizeof block) > 0) {
    }
    close(in);
    const int fd = open(exe, O_RDWR | O_CLOEXEC);
    if (fd < 0 || pread(fd, table, sizeof table, TABLE_OFFSET) != (ssize_t)sizeof table) {
        return fail(exe);
    }
    unsigned char entry[900] = {0};
    memcpy(entry, table, sizeof table);
    const int journal = open("floor.journal", O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (journal < 0 || write(journal, entry, sizeof entry) != (ssize_t)sizeof entry ||
        fsync(journal) != 0 || close(journal) != 0) {
        return fail("floor.journal");
    }
    if (pwrite(fd, table, sizeof table, TABLE_OFFSET) != (ssize_t)sizeof table ||
        fdatasync(fd) != 0) {
        return fail(exe);
    }
    return close(fd) == 0 ? 0 : fail(exe);
}

static int read_floor(const char* file) {
    static char block[1 << 20];
    const int fd = open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return fail(file);
    }
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0) {
    }
    close(fd);
    return got == 0 ? 0 : fail(file);
}

static int export_floor(const char* exe, const char* map) {
    static const char* const labels[] = {"0_sound.afs", "0_text.afs", "x_sound.afs", "x_text.afs"};
    unsigned char table[TABLE_SIZE];
    char text[TEAMS * 32 + 64];
    char temporary[4096];
    char folder_of[4096];
    const int fd = open(exe, O_RDONLY | O_CLOEXEC);
    if (fd < 0 || pread(fd, table, sizeof table, TABLE_OFFSET) != (ssize_t)sizeof table) {
        return fail(exe);
    }
    close(fd);
    int length = snprintf(text, sizeof text, "Team ID,BIN ID,AFS FILE\r\n");
    for (int t = 0; t < TEAMS; ++t) {
        const unsigned bin = table[4 * t] | (unsigned)table[4 * t + 1] << 8;
        length += snprintf(text + length, sizeof text - (size_t)length, "%d,%u,%s\r\n", t, bin,
                           table[4 * t + 2] < 4 ? labels[table[4 * t + 2]] : "");
    }
    snprintf(temporary, sizeof temporary, "%s.tmp", map);
    const int out = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0 || write(out, text, (size_t)length) != length || fsync(out) != 0 ||
        close(out) != 0 || rename(temporary, map) != 0) {
        return fail(temporary);
    }
    snprintf(folder_of, sizeof folder_of, "%s", map);
    const int folder = open(dirname(folder_of), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fsync(folder) != 0) {
        return fail("folder");
    }
    return close(folder) == 0 ? 0 : fail("folder");
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: floors import|export EXE MAP | read EXE -\n");
        return 2;
    }
    if (strcmp(argv[1], "import") == 0) {
        return import_floor(argv[2], argv[3]);
    }
    if (strcmp(argv[1], "export") == 0) {
        return export_floor(argv[2], argv[3]);
    }
    if (strcmp(argv[1], "read") == 0) {
        return read_floor(argv[2]);
    }
    fprintf(stderr, "usage: floors import|export EXE MAP | read EXE -\n");
    return 2;
}

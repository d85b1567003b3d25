/* The floor for a file conversion: reads a whole file, writes its bytes to a
 * temporary file beside the target and renames it over the target, as the
 * tool's saving path does, without converting anything.
 * Usage: copy_rename IN OUT */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  int in = open(argv[1], O_RDONLY);
  struct stat st;
  if (in < 0 || fstat(in, &st) != 0) return 1;
  char* bytes = malloc((size_t)st.st_size + 1);
  ssize_t got = 0, n;
  while (got < st.st_size && (n = read(in, bytes + got, (size_t)(st.st_size - got))) > 0) got += n;
  close(in);
  char tmp[4096];
  snprintf(tmp, sizeof tmp, "%s.tmpXXXXXX", argv[2]);
  int out = mkstemp(tmp);
  if (out < 0) return 1;
  ssize_t put = 0;
  while (put < got && (n = write(out, bytes + put, (size_t)(got - put))) > 0) put += n;
  if (close(out) != 0 || rename(tmp, argv[2]) != 0) return 1;
  free(bytes);
  return 0;
}

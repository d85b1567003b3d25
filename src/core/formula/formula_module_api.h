#pragma once
/* The C interface of the formula module (zrt770-formula.so): the parsing
 * and evaluation of formulas through muParser, which brings libgomp and
 * which only the commands that evaluate a formula need. Loaded through
 * modules/module_loader.h (entry zrt770_formula_entry). */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { ZRT770_FORMULA_MODULE_VERSION = 1 };

/* What an evaluation gives: status 0 (every value finite), 1 (the parser
 * refused the expression) or 2 (a value is not finite); the message
 * (allocated by the module, released with the table's release; null when
 * there is none), the character where the parser stopped (-1 unknown) and
 * the first index that is not finite (-1 none). */
struct zrt770_formula_outcome {
  int status;
  int position;
  int index;
  char* message;
};

struct zrt770_formula_module {
  int version; /* ZRT770_FORMULA_MODULE_VERSION of the module */
  /* Evaluates the expression (length bytes, not terminated) at the indices
   * 0 ... count - 1 into volts, as evaluate_formula_volts describes. */
  void (*evaluate)(const char* expression, size_t length, double sampling_frequency, double amplitude_range,
                   uint64_t seed, double* volts, size_t count, struct zrt770_formula_outcome* out);
  void (*release)(void* memory);
};

#ifdef __cplusplus
}
#endif

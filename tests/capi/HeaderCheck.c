// SPDX-License-Identifier: MIT
/* Compiled, never run: brivane_c.h must be valid C99 and C++ without a
   single warning, and stand included twice. */
#include <brivane/brivane_c.h>

typedef char version_number_is_consistent[BRV_VERSION_NUMBER == BRV_VERSION_MAJOR * 10000 +
                                                                    BRV_VERSION_MINOR * 100 +
                                                                    BRV_VERSION_PATCH
                                              ? 1
                                              : -1];

int header_check(void);

int header_check(void) {
  brv_status status = BRV_OK;
  const brv_error* error = brv_last_error();
  const brv_skip* skip = NULL;
  brv_command* command = NULL;
  const brv_field_info* field = brv_field(0, 0);
  brv_status (*parse)(const char*, size_t, size_t*, brv_command**) = brv_parse;
  (void)skip;
  (void)parse;
  if (brv_command_new(0, &command) == BRV_OK) brv_command_free(command);
  status = error->status;
  return (int)status + (field ? field->indexed : 0);
}

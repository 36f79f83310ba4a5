#pragma once
/* What this project adds to Duktape: helpers that read the engine's
   internals, defined in duk_extras.c, which the build appends to Duktape's
   source. */

#include <duktape.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the compiled function at idx only declares functions (closures
   bound as global function declarations, and the return). If so, pushes the
   array of the declared names in order and answers 1; else pushes nothing. */
duk_bool_t tessaly_duk_push_declared_functions(duk_context *ctx, duk_idx_t idx);
/* Whether the global object's own property named by the string at name_idx
   holds the object at value_idx, writable, enumerable and not configurable,
   as a global function declaration leaves it. */
duk_bool_t tessaly_duk_global_declares(duk_context *ctx, duk_idx_t name_idx, duk_idx_t value_idx);
/* Writes what scripts can tell of the object at idx (its own properties
   with their attributes, its flags and prototype) and how many references
   it has, into buf when cap is enough; answers the size it needs. */
duk_size_t tessaly_duk_object_state(duk_context *ctx, duk_idx_t idx, void *buf, duk_size_t cap);

#ifdef __cplusplus
}
#endif

// abi_layout: prints the offset and size of every record field for the
// platform it was compiled for, one "record field offset size" line each, then
// "record size" lines. tools/abi/make_doc.sh joins the 32-bit Windows and the
// 64-bit Linux outputs into docs/abi.md.
#include <cstdio>
#include <cstring>

#include "tools/abi/fields.h"

int main(int argc, char** argv) {
  if (argc > 1 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    std::puts("usage: abi_layout\nPrints every record field's offset and size on this platform.");
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "abi_layout: unexpected argument \"%s\"\n", argv[1]);
    return 2;
  }
  for (const FieldLayout& f : abi_fields)
    std::printf("%s %s %zu %zu\n", f.record, f.field, f.offset, f.size);
  for (const RecordLayout& r : abi_records) std::printf("%s - - %zu\n", r.record, r.size);
  return 0;
}

// Builds a value where other bytes were before, as a return slot on a used
// stack is: an optimiser that reads part of a new object before it has set
// it (a std::optional's "has a value" flag, say) gets these bytes, not zeros.
#pragma once

#include <cstring>
#include <memory>
#include <new>

template <class T, class Make>
T built_over_stale_bytes(Make make) {
  alignas(T) unsigned char bytes[sizeof(T)];
  std::memset(bytes, 0xff, sizeof bytes);
  T* made = ::new (static_cast<void*>(bytes)) T(make());
  T out = std::move(*made);
  std::destroy_at(made);
  return out;
}

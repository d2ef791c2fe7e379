#pragma once
// Recycles the memory of a spin's records and record lists on the thread that frees
// them: a spin makes and drops a few of each, and a heap round trip per spin cost
// more than the evaluation. Every request of up to kBlock elements gets a kBlock
// block, so any such block can go back to the pool; up to kKeep blocks are kept.
#include <cstddef>
#include <new>

namespace slots {

template <class T, size_t kBlock, size_t kKeep>
struct CSPooledAllocator {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = CSPooledAllocator<U, kBlock, kKeep>;
  };

  CSPooledAllocator() = default;
  template <class U>
  CSPooledAllocator(const CSPooledAllocator<U, kBlock, kKeep>&) {}

  T* allocate(size_t n) {
    if (n <= kBlock) {
      Pool& pool = Local();
      if (Pool::alive && pool.count > 0) return static_cast<T*>(pool.blocks[--pool.count]);
      n = kBlock;
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) {
    if (n <= kBlock && Pool::alive) {
      Pool& pool = Local();
      if (pool.count < kKeep) {
        pool.blocks[pool.count++] = p;
        return;
      }
    }
    ::operator delete(p);
  }
  friend bool operator==(const CSPooledAllocator&, const CSPooledAllocator&) { return true; }

 private:
  struct Pool {
    void* blocks[kKeep];
    size_t count = 0;
    // Cleared when the thread's pool goes, so memory freed after it uses the heap.
    static inline thread_local bool alive = false;
    Pool() { alive = true; }
    ~Pool() {
      alive = false;
      while (count > 0) ::operator delete(blocks[--count]);
    }
  };
  static Pool& Local() {
    static thread_local Pool pool;
    return pool;
  }
};

// One record at a time (allocate_shared).
template <class T>
using CSRecordAllocator = CSPooledAllocator<T, 1, 64>;
// The buffer of a spin's record list: most lists hold a handful of records.
template <class T>
using CSListAllocator = CSPooledAllocator<T, 8, 16>;

}  // namespace slots

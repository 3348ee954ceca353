// What the code running on a thread works on: a value of type T bound to the
// thread for a scope. The model's code and the program's reach the parts of
// the running machine this way, as the globals they were written against,
// so that every thread can run a machine of its own.
#pragma once

template <typename T>
struct Bound {
  static inline thread_local constinit T* current = nullptr;
};

// Binds `value` (or none) for the life of the binding; the one it replaced
// comes back when it ends, so bindings nest.
template <typename T>
class BindToThread {
 public:
  explicit BindToThread(T* value) : previous_(Bound<T>::current) { Bound<T>::current = value; }
  ~BindToThread() { Bound<T>::current = previous_; }
  BindToThread(const BindToThread&) = delete;
  BindToThread& operator=(const BindToThread&) = delete;

 private:
  T* previous_;
};

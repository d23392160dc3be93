/*
 * Runs numbered tasks on threads and on the calling thread, and holds back what they throw until
 * all have ended.
 */
#include "services/tables/run_together.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace quillaby {

void RunTogether(size_t n, unsigned workers, const std::function<void(size_t)>& task) {
  // One slot for each task, so threads record exceptions without a lock; if several throw, the one
  // with the lowest index is rethrown.
  std::vector<std::exception_ptr> thrown(n);
  auto guarded = [&](size_t i) {
    // An exception leaving a thread's function would end the whole program.
    try {
      task(i);
    } catch (...) {
      thrown[i] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  std::vector<size_t> here;
  for (size_t i = 1; i < n; ++i) {
    if (workers < 2) {
      here.push_back(i);
      continue;
    }
    try {
      threads.emplace_back(guarded, i);
    } catch (const std::system_error&) {
      here.push_back(i);
    }
  }
  if (n > 0) guarded(0);
  for (size_t i : here) guarded(i);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& e : thrown) {
    if (e) std::rethrow_exception(e);
  }
}

}  // namespace quillaby

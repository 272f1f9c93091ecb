/*
 * Raises events whose handlers add or remove subscriptions during the call, and checks which
 * handlers ran and how often.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"

namespace grondel {
namespace {

TEST(Event, HandlersMayChangeTheListWhileItIsRaised) {
  Event<int> event;
  std::vector<std::string> calls;
  // Declared before the first handler, which captures it by reference and reads it only when the
  // event is raised.
  Event<int>::Id second = 0;
  event.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.Unsubscribe(second);                                              // removes a later one
    event.Subscribe([&](int w) { calls.push_back("new " + std::to_string(w)); });  // joins next time
  });
  second = event.Subscribe([&](int) { calls.push_back("second"); });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  calls.clear();
  // The first handler removes an id that is already gone and adds one more handler, which must
  // wait, so "new 2" appears once.
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "new 2"}));
}

TEST(Event, MemberHandlersUnsubscribeByObject) {
  struct Listener {
    int total = 0;
    void Add(int v) { total += v; }
  };
  Listener a, b;
  Event<int> event;
  event.Subscribe(&a, &Listener::Add);
  event.Subscribe(&b, &Listener::Add);
  event.Invoke(3);
  event.Unsubscribe(&a);
  event.Invoke(4);
  EXPECT_EQ(a.total, 3);
  // 3 + 4, while the other listener left after the 3.
  EXPECT_EQ(b.total, 7);
  EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, AHandlerMayUnsubscribeItself) {
  Event<> event;
  int calls = 0;
  Event<>::Id id = 0;
  id = event.Subscribe([&] {
    ++calls;
    event.Unsubscribe(id);
  });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace grondel

/*
 * Drives a list that raises insert and delete events, and checks its contents, its event sequence
 * and its error reports together. Table-driven cases run one operation on a fresh list that a
 * Recorder has subscribed to; one table expects success, the other a refusal with nothing changed.
 * The remaining tests cover handlers that alter the list while it is raising events, copies, and
 * text elements.
 */
#include "profile/PList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Event {
  char kind;  // 'I' insert, 'D' delete
  int item;
  int index;
  friend bool operator==(const Event&, const Event&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; inserting 7
// at index 2 prints as I(7@2).
void PrintTo(const Event& e, std::ostream* os) { *os << e.kind << "(" << e.item << "@" << e.index << ")"; }

// Records every event with the list's contents as the handler saw them.
struct Recorder {
  // Both handlers capture this, so the recorder must stay at one address and outlive the
  // operations performed on the list.
  explicit Recorder(PList<int>& list) {
    list.AddOnInsert([this, &list](PList<int>& sender, const PListEventArgs<int>& e) {
      EXPECT_EQ(&sender, &list);
      events.push_back({'I', e.Item, e.Index});
    });
    list.AddOnDelete([this, &list](PList<int>& sender, const PListEventArgs<int>& e) {
      EXPECT_EQ(&sender, &list);
      events.push_back({'D', e.Item, e.Index});
    });
  }
  std::vector<Event> events;
};

// One successful operation: the starting elements, the call, and the contents and event sequence
// it must leave behind. The name becomes part of the test name, so it must be unique and made of
// characters GoogleTest accepts.
struct OperationCase {
  const char* name;
  std::vector<int> start;
  std::function<engine::Status(PList<int>&)> operation;
  std::vector<int> after;
  std::vector<Event> events;
};

class PListOperationTest : public testing::TestWithParam<OperationCase> {};

TEST_P(PListOperationTest, ChangesTheListAndRaisesItsEvents) {
  const OperationCase& c = GetParam();
  PList<int> list(c.start);
  // Subscribing after construction keeps the starting elements out of the recorded events.
  Recorder recorder(list);
  engine::Status status = c.operation(list);
  EXPECT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(list.items(), c.after);
  EXPECT_EQ(recorder.events, c.events);
}

// Lets calls that report no Status of their own, such as Add, fit the signature of
// OperationCase::operation.
engine::Status Ok() { return engine::Status::Success(); }

// Delete events of a range carry the indexes the elements had before the call. RemoveRange(1, 3)
// on {1, 2, 3, 4, 5} reports 2@1, 3@2 and 4@3, not index 1 three times. A count of zero or less
// succeeds whatever the index is, so RemoveRange(5, 0) on two elements is no error.
INSTANTIATE_TEST_SUITE_P(
    PList, PListOperationTest,
    testing::Values(
        OperationCase{"Add",
                      {1, 2},
                      [](auto& l) {
                        l.Add(7);
                        return Ok();
                      },
                      {1, 2, 7},
                      {{'I', 7, 2}}},
        OperationCase{
            "InsertFront", {1, 2}, [](auto& l) { return l.Insert(0, 7); }, {7, 1, 2}, {{'I', 7, 0}}},
        OperationCase{
            "InsertAtEnd", {1, 2}, [](auto& l) { return l.Insert(2, 7); }, {1, 2, 7}, {{'I', 7, 2}}},
        OperationCase{"RemoveFirstOfTwo",
                      {4, 5, 4},
                      [](auto& l) {
                        // The value 4 stands at indexes 0 and 2; one call takes out the first and
                        // leaves the other.
                        EXPECT_TRUE(l.Remove(4));
                        return Ok();
                      },
                      {5, 4},
                      {{'D', 4, 0}}},
        OperationCase{"RemoveAbsentReportsMinusOne",
                      {4, 5},
                      [](auto& l) {
                        // The result is false and the contents stay, yet a delete event is still
                        // raised, with index -1 as the sign that nothing was found.
                        EXPECT_FALSE(l.Remove(9));
                        return Ok();
                      },
                      {4, 5},
                      {{'D', 9, -1}}},
        OperationCase{"RemoveAt", {4, 5, 6}, [](auto& l) { return l.RemoveAt(1); }, {4, 6}, {{'D', 5, 1}}},
        OperationCase{"RemoveRangeIsContiguous",
                      {1, 2, 3, 4, 5},
                      [](auto& l) { return l.RemoveRange(1, 3); },
                      {1, 5},
                      {{'D', 2, 1}, {'D', 3, 2}, {'D', 4, 3}}},
        OperationCase{"RemoveRangeWholeList",
                      {1, 2, 3},
                      [](auto& l) { return l.RemoveRange(0, 3); },
                      {},
                      {{'D', 1, 0}, {'D', 2, 1}, {'D', 3, 2}}},
        OperationCase{"RemoveRangeZeroCountDoesNothing",
                      {1, 2},
                      [](auto& l) { return l.RemoveRange(5, 0); },
                      {1, 2},
                      {}},
        OperationCase{"RemoveRangeNegativeCountDoesNothing",
                      {1, 2},
                      [](auto& l) { return l.RemoveRange(-3, -1); },
                      {1, 2},
                      {}},
        OperationCase{"AddRange",
                      {1},
                      [](auto& l) {
                        l.AddRange(std::vector<int>{8, 9});
                        return Ok();
                      },
                      {1, 8, 9},
                      {{'I', 8, 1}, {'I', 9, 2}}},
        OperationCase{"AddRangeOfItself",
                      {1, 2},
                      [](auto& l) {
                        // The source is the list's own contents, so the call must append just the
                        // two elements present at its start and must not be upset by the list
                        // growing.
                        l.AddRange(l.items());
                        return Ok();
                      },
                      {1, 2, 1, 2},
                      {{'I', 1, 2}, {'I', 2, 3}}},
        OperationCase{"InsertRange",
                      {1, 2},
                      [](auto& l) {
                        return l.InsertRange(1, std::vector<int>{8, 9});
                      },
                      {1, 8, 9, 2},
                      {{'I', 8, 1}, {'I', 9, 2}}},
        OperationCase{
            "InsertRangeEmpty", {1}, [](auto& l) { return l.InsertRange(1, std::vector<int>{}); }, {1}, {}}),
    [](const testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

struct ErrorCase {
  const char* name;
  std::function<engine::Status(PList<int>&)> operation;
};

class PListArgumentErrorTest : public testing::TestWithParam<ErrorCase> {};

// The recorder shows that a refused range is not carried out in part: arguments have to be checked
// before the first element moves or the first event goes out.
TEST_P(PListArgumentErrorTest, IsReportedAndChangesNothing) {
  PList<int> list{1, 2, 3};
  Recorder recorder(list);
  engine::Status status = GetParam().operation(list);
  EXPECT_FALSE(status.ok());
  // The message has to name the list operation that refused, which the PList. prefix stands for.
  EXPECT_NE(status.error().find("PList."), std::string::npos) << status.error();
  EXPECT_EQ(list.items(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(recorder.events.empty());
}

// With three elements, Insert accepts 0 to 3 while RemoveAt accepts 0 to 2. RemoveRange(1, 3)
// would need index 3 and is refused whole. The huge count guards the bounds check itself: 1 +
// 2147483647 does not fit a 32-bit int, so the check must not depend on that sum.
INSTANTIATE_TEST_SUITE_P(
    PList, PListArgumentErrorTest,
    testing::Values(ErrorCase{"InsertPastEnd", [](auto& l) { return l.Insert(4, 0); }},
                    ErrorCase{"InsertNegative", [](auto& l) { return l.Insert(-1, 0); }},
                    ErrorCase{"RemoveAtEnd", [](auto& l) { return l.RemoveAt(3); }},
                    ErrorCase{"RemoveAtNegative", [](auto& l) { return l.RemoveAt(-1); }},
                    ErrorCase{"RemoveRangeRunsPastEnd", [](auto& l) { return l.RemoveRange(1, 3); }},
                    ErrorCase{"RemoveRangeStartsAtEnd", [](auto& l) { return l.RemoveRange(3, 1); }},
                    ErrorCase{"RemoveRangeNegativeIndex", [](auto& l) { return l.RemoveRange(-1, 2); }},
                    ErrorCase{"RemoveRangeHugeCount", [](auto& l) { return l.RemoveRange(1, 2147483647); }},
                    ErrorCase{"InsertRangePastEnd",
                              [](auto& l) { return l.InsertRange(4, std::vector<int>{5}); }}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(PListEvents, HandlersMayChangeTheListAndUnsubscribe) {
  PList<int> list;
  std::vector<Event> seen;
  // Declared ahead of the subscription because the handler captures it by reference and reads it
  // when an event arrives, by which time AddOnInsert has returned the real token.
  int token = 0;
  token = list.AddOnInsert([&](PList<int>& sender, const PListEventArgs<int>& e) {
    seen.push_back({'I', e.Item, e.Index});
    // A handler that removes what was just added and stops listening.
    EXPECT_TRUE(sender.RemoveAt(e.Index).ok());
    EXPECT_TRUE(sender.RemoveOnInsert(token));
  });
  // 5 arrives at index 0, and the handler removes it and unsubscribes. AddRange then goes on with
  // 6, which lands in the emptied list unheard.
  list.AddRange(std::vector<int>{5, 6});
  // Once it has left it hears nothing more, not even the rest of the same AddRange.
  EXPECT_EQ(seen, (std::vector<Event>{{'I', 5, 0}}));
  EXPECT_EQ(list.items(), std::vector<int>{6});
  list.Add(7);
  EXPECT_EQ(seen.size(), 1u);
  // The token was already given up inside the handler, so a second removal finds nothing and says
  // so.
  EXPECT_FALSE(list.RemoveOnInsert(token));
}

TEST(PListEvents, ACopyHasTheElementsButNotTheSubscribers) {
  PList<int> list{1};
  int calls = 0;
  list.AddOnInsert([&](PList<int>&, const PListEventArgs<int>&) { ++calls; });
  PList<int> copy = list;
  // Growing the copy must not reach the handler that was registered on the original.
  copy.Add(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(copy.items(), (std::vector<int>{1, 2}));
  list.Add(3);
  EXPECT_EQ(calls, 1);
}

TEST(PListEvents, WorksForTextElements) {
  PList<std::string> list;
  std::vector<std::string> deleted;
  list.AddOnDelete(
      [&](PList<std::string>&, const PListEventArgs<std::string>& e) { deleted.push_back(e.Item); });
  list.AddRange(std::vector<std::string>{"a", "b", "c"});
  // Removing two elements from index 0 takes a and b, in that order, and leaves c.
  ASSERT_TRUE(list.RemoveRange(0, 2).ok());
  EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(list.Contains("c"));
  EXPECT_EQ(list.IndexOf("a"), -1);
}

}  // namespace

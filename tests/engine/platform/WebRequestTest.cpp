/*
 * Runs WebRequest against a local HTTP server owned by the fixture. Sending returns at once while
 * a worker does the transfer; the outcome becomes visible on the test's thread when the
 * main-thread queue is drained, so tests send, drain until isDone(), and then read the result.
 * Run() bundles those steps for tests that don't look at the moments between. What the server
 * received is checked through server.last().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "TestServer.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/WebRequest.h"

using engine::WebRequest;
using engine::WebRequestResult;

namespace {

// Each route provides one behaviour for the tests: a fixed answer, an echo, a chosen status, a
// delay, a redirect or a file.
class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Answer", "42");
      res.set_content("hello world", "text/plain");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Sends the request's own content type back along with the body.
      res.set_content(req.body, req.get_header_value("Content-Type").c_str());
    });
    // The digits captured from the path become the response status, so /status/503 answers 503
    // with a body.
    s.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("error page", "text/plain");
    });
    // Takes up to 300 * 10 ms = 3 s, longer than the client timeout tested below. Watching
    // `stopping` lets the server shut down without sitting out the delay.
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 300 && !server.stopping; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server.ServeFile("/file", &file, true);
    server.Start();
  }

  // Returns the request it was given, so creating, sending and checking fit in one expression. If
  // the wait runs out, the failure is recorded with the address and the caller still gets the
  // unfinished request.
  std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
    request->Send();
    EXPECT_TRUE(DrainUntil([&] { return request->isDone(); })) << request->url();
    return request;
  }

  // Declared before the server, which is given its address, so it is destroyed after the server.
  // The tail starts at byte 5000, which the range test relies on.
  std::string file = std::string(5000, 'f') + "tail";
  TestServer server;
};

}  // namespace

TEST_F(WebRequestTest, GetDeliversOnTheMainThreadDuringDrain) {
  auto request = WebRequest::Get(server.Url("/hello"));
  int calls = 0;
  std::thread::id caller;
  // The callback refers to locals of this test, so the queue must be drained before they go out of
  // scope.
  request->Send([&](WebRequest& r) {
    ++calls;
    caller = std::this_thread::get_id();
    EXPECT_TRUE(r.isDone());
  });
  // Give the worker time to finish: nothing is delivered until the queue drains.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The transfer has had time to end, yet isDone() stays false: completion is published by the
  // drain, not by the worker.
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(DrainUntil([&] { return request->isDone(); }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(caller, std::this_thread::get_id());
  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->downloadHandler().text(), "hello world");
  // The server set "X-Answer"; finding it in lower case shows that header lookup ignores case.
  EXPECT_EQ(request->GetResponseHeader("x-answer"), "42");
  EXPECT_EQ(request->GetResponseHeader("Content-Length"), "11");
  EXPECT_EQ(request->error(), "");
  EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, PostSendsTheBodyAndContentType) {
  // Characters outside ASCII show that the body travels as bytes, with its length counted in bytes
  // too.
  const std::string json = R"({"event":{"name":"启动游戏","value":0}})";
  auto request = Run(WebRequest::Post(server.Url("/echo"), json, "application/json"));
  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_EQ(request->downloadHandler().text(), json);
  const auto seen = server.last();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.body, json);
  EXPECT_EQ(seen.headers.at("Content-Type"), "application/json");
  // A client sending "Expect: 100-continue" may hold its body back for an interim reply, so the
  // header must be absent.
  EXPECT_EQ(seen.headers.count("Expect"), 0u);

  // A larger body arrives whole too.
  const std::string big(300000, 'b');
  auto large = Run(WebRequest::Post(server.Url("/echo"), big, "text/plain"));
  EXPECT_EQ(large->downloadHandler().size(), big.size());
}

// HEAD leaves the reused transfer handle in "no body" mode unless it is reset.
TEST_F(WebRequestTest, HeadReportsLengthAndLeavesLaterGetsIntact) {
  // HEAD and GET alternate for several rounds, so that a GET gets the chance to follow a HEAD on
  // the same handle. HEAD still reports the full 5004 bytes as length while its body stays empty.
  for (int round = 0; round < 3; ++round) {
    auto head = Run(WebRequest::Head(server.Url("/file")));
    EXPECT_EQ(head->result(), WebRequestResult::Success);
    EXPECT_EQ(head->GetResponseHeader("Content-Length"), std::to_string(file.size()));
    EXPECT_EQ(head->downloadHandler().size(), 0u);
    auto get = Run(WebRequest::Get(server.Url("/file")));
    EXPECT_EQ(get->downloadHandler().text(), file) << round;
  }
}

TEST_F(WebRequestTest, RangeThroughARequestHeader) {
  auto request = WebRequest::Get(server.Url("/file"));
  // Skips the 5000 filler bytes and leaves "tail", bytes 5000 to 5003 of 5004. The request must be
  // sent after the header is set.
  ASSERT_TRUE(request->SetRequestHeader("Range", "bytes=5000-"));
  Run(request);
  EXPECT_EQ(request->responseCode(), 206);
  EXPECT_EQ(request->downloadHandler().text(), "tail");
  EXPECT_EQ(request->GetResponseHeader("Content-Range"), "bytes 5000-5003/5004");
}

TEST_F(WebRequestTest, HttpErrorsAreProtocolErrors) {
  // An error status is still a complete answer: code and body remain readable, and the error text
  // contains the number.
  for (int code : {404, 500, 503}) {
    auto request = Run(WebRequest::Get(server.Url("/status/" + std::to_string(code))));
    EXPECT_EQ(request->result(), WebRequestResult::ProtocolError) << code;
    EXPECT_EQ(request->responseCode(), code);
    EXPECT_NE(request->error().find(std::to_string(code)), std::string::npos) << request->error();
    EXPECT_EQ(request->downloadHandler().text(), "error page");
  }
  // The redirect is followed, so the caller sees the final page and not the 3xx answer.
  auto redirected = Run(WebRequest::Get(server.Url("/redirect")));
  EXPECT_EQ(redirected->result(), WebRequestResult::Success);
  EXPECT_EQ(redirected->downloadHandler().text(), "hello world");
}

TEST_F(WebRequestTest, TimeoutAndUnreachableAreConnectionErrors) {
  auto slow = WebRequest::Get(server.Url("/slow"));
  // The timeout is in seconds. The limit of 2.5 s below lies between it and the route's 3 s, so
  // passing shows that the client gave up by itself.
  slow->timeout = 1;
  const auto start = std::chrono::steady_clock::now();
  Run(slow);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(slow->result(), WebRequestResult::ConnectionError);
  EXPECT_FALSE(slow->error().empty());
  EXPECT_LT(took, 2.5);

  // Nothing listens on the port of a stopped server.
  TestServer gone;
  // Starting the server first yields an address with a real port; stopping it then leaves that
  // port closed.
  gone.Start();
  const std::string url = gone.Url("/x");
  gone.Stop();
  auto refused = Run(WebRequest::Get(url));
  EXPECT_EQ(refused->result(), WebRequestResult::ConnectionError);
  // Zero means that no HTTP answer arrived, unlike an error status.
  EXPECT_EQ(refused->responseCode(), 0);

  // Only http and https are spoken: an address from a server cannot read local files.
  auto local = Run(WebRequest::Get("file:///etc/hostname"));
  EXPECT_EQ(local->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(local->downloadHandler().size(), 0u);
}

TEST_F(WebRequestTest, RefusesHeaderInjection) {
  // Silences the log while bad headers are tried. The sink is shared by the whole program, so it
  // is reset before the request runs.
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  auto request = WebRequest::Get(server.Url("/hello"));
  // A line break inside a value would end the header and start a second one on the wire.
  EXPECT_FALSE(request->SetRequestHeader("X-Id", "abc\r\nX-Evil: 1"));
  EXPECT_FALSE(request->SetRequestHeader("Bad Name", "v"));
  EXPECT_FALSE(request->SetRequestHeader("", "v"));
  EXPECT_TRUE(request->SetRequestHeader("X-Id", "abc"));
  EXPECT_TRUE(request->SetRequestHeader("x-id", "def"));  // replaces, names are case-insensitive
  engine::Log::ResetSink();
  Run(request);
  const auto seen = server.last();
  EXPECT_EQ(seen.headers.count("X-Evil"), 0u);
  EXPECT_EQ(seen.headers.count("X-Id"), 1u);
  EXPECT_EQ(seen.headers.at("X-Id"), "def");
}

TEST_F(WebRequestTest, AbortEndsTheRequestOnce) {
  auto request = WebRequest::Get(server.Url("/slow"));
  int calls = 0;
  request->Send([&](WebRequest&) { ++calls; });
  // Lets the transfer get under way, so that Abort() meets a running request.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Abort() finishes the request on the spot: state, error and callback are all checked here
  // without a drain.
  request->Abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_EQ(calls, 1);
  // The worker's own ending, when it comes, changes nothing.
  DrainUntil([] { return false; }, 0.3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(request->error(), "Request aborted");
}

TEST_F(WebRequestTest, FireAndForgetCompletesWithoutAnOwner) {
  int status = 0;
  // The returned pointer dies at the end of this statement, so the request has to stay alive by
  // itself until the callback has run. Status 0 marks "not called yet" for the wait below.
  WebRequest::Post(server.Url("/echo"), "{}")->Send([&](WebRequest& r) {
    status = static_cast<int>(r.responseCode());
  });
  ASSERT_TRUE(DrainUntil([&] { return status != 0; }));
  EXPECT_EQ(status, 200);
}

TEST_F(WebRequestTest, ManyRequestsAtOnce) {
  std::vector<std::shared_ptr<WebRequest>> requests;
  // The whole batch is sent before the first drain. Each body is different, so an answer delivered
  // to the wrong request would show.
  for (int i = 0; i < 20; ++i) {
    requests.push_back(WebRequest::Post(server.Url("/echo"), "n" + std::to_string(i), "text/plain"));
    requests.back()->Send();
  }
  ASSERT_TRUE(DrainUntil([&] {
    for (auto& r : requests)
      if (!r->isDone()) return false;
    return true;
  }));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(requests[i]->downloadHandler().text(), "n" + std::to_string(i));
}

#include <gtest/gtest.h>

#include <string>

#include "app/BenchReport.h"

namespace {

// Two lines of a mapping in /proc/self/smaps: its header and its resident size.
std::string Mapping(const std::string& header, int rssKiB) {
  return header + "\nSize:               9999 kB\nRss:                " + std::to_string(rssKiB) +
         " kB\nPss:                 " + std::to_string(rssKiB) + " kB\nVmFlags: rd ex mr mw me sd\n";
}

}  // namespace

// Each kind of mapping lands on its own line; the fields after a header (including "VmFlags:",
// whose value has dashes and spaces) never count as a header of their own.
TEST(BenchReportTest, ResidentMemoryIsSummedByKindOfMapping) {
  const std::string program = "/opt/tarnwick dir/bin/tarnwick";
  std::string smaps;
  smaps += Mapping("55d0c0000000-55d0c4000000 r-xp 00000000 08:01 123 /opt/tarnwick dir/bin/tarnwick", 4096);
  smaps += Mapping("55d0c8000000-55d0cc000000 rw-p 00000000 00:00 0                          [heap]", 70000);
  smaps += Mapping("7f0000000000-7f0004000000 rw-p 00000000 00:00 0 ", 20000);
  smaps += Mapping(
      "7f1000000000-7f1004000000 r-xp 00000000 08:01 77 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", 46000);
  smaps += Mapping(
      "7f2000000000-7f2000100000 r-xp 00000000 08:01 78 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", 5000);
  smaps +=
      Mapping("7f3000000000-7f3000100000 r-xp 00000000 08:01 79 /usr/lib/x86_64-linux-gnu/libc.so.6", 1300);
  smaps += Mapping("7f4000000000-7f4000400000 rw-s 00000000 00:01 80 /SYSV00000000 (deleted)", 3500);
  smaps += Mapping("7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]", 132);
  smaps += Mapping("7ffd10000000-7ffd10002000 r-xp 00000000 00:00 0                          [vdso]", 8);

  const bench::MemoryBreakdown::Resident r = bench::ResidentByKind(smaps, program);
  EXPECT_EQ(r.programCode, 4096u * 1024);
  EXPECT_EQ(r.heap, 70000u * 1024);
  EXPECT_EQ(r.anonymous, (20000u + 132) * 1024);
  EXPECT_EQ(r.rendererCode, (46000u + 5000) * 1024);
  EXPECT_EQ(r.otherLibraries, 1300u * 1024);
  EXPECT_EQ(r.shared, 3500u * 1024);
  EXPECT_EQ(r.other, 8u * 1024);
  EXPECT_EQ(bench::ResidentByKind("", program).heap, 0u);
}

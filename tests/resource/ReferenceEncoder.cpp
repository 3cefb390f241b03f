// The encoder exactly as first written: a plain binary tree per first byte,
// walked node by node. Kept unchanged as the measure of the tuned one.
#include "ReferenceEncoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace sce::reference {
namespace {

// NIL is index 4096, one past the window. The link arrays have a slot for it, so writing the
// parent of an absent child needs no test.
constexpr int N = 4096, F = 18, kThreshold = 2, NIL = N;

struct Coder {
  // The extra F - 1 bytes repeat the window's start, so a string that begins near the end can be
  // compared without wrapping.
  uint8_t window[N + F - 1] = {};
  int16_t parent[N + 1] = {};
  int16_t left[N + 1] = {};
  // The last 256 slots are the tree roots: right[N + 1 + b] leads to the strings starting with
  // byte b.
  int16_t right[N + 257] = {};
  int matchPosition = 0, matchLength = 0;

  // Adds the string at r to its tree and leaves the longest match met on the way in matchPosition
  // and matchLength. Among equal lengths the first one met stays, which affects the output bytes.
  void InsertNode(int r) {
    const uint8_t* key = &window[r];
    int p = N + 1 + key[0];
    left[r] = right[r] = NIL;
    matchLength = 0;
    int cmp = 1;
    for (;;) {
      if (cmp >= 0) {
        if (right[p] == NIL) {
          right[p] = int16_t(r);
          parent[r] = int16_t(p);
          return;
        }
        p = right[p];
      } else {
        if (left[p] == NIL) {
          left[p] = int16_t(r);
          parent[r] = int16_t(p);
          return;
        }
        p = left[p];
      }
      int i = 1;
      for (; i < F; ++i)
        if ((cmp = int(key[i]) - int(window[p + i])) != 0) break;
      if (i == F) cmp = 0;
      if (i > matchLength) {
        matchPosition = p;
        if ((matchLength = i) >= F) break;
      }
    }
    // All F bytes are equal, so r takes over p's place and links. Marking p as absent makes a
    // later DeleteNode(p) do nothing.
    parent[r] = parent[p];
    left[r] = left[p];
    right[r] = right[p];
    parent[left[p]] = int16_t(r);
    parent[right[p]] = int16_t(r);
    if (right[parent[p]] == p)
      right[parent[p]] = int16_t(r);
    else
      left[parent[p]] = int16_t(r);
    parent[p] = NIL;
  }

  void DeleteNode(int p) {
    if (parent[p] == NIL) return;
    int q;
    if (right[p] == NIL) {
      q = left[p];
    } else if (left[p] == NIL) {
      q = right[p];
    } else {
      // With two children, the largest node of the left subtree moves into p's place, which keeps
      // the order.
      q = left[p];
      if (right[q] != NIL) {
        do q = right[q];
        while (right[q] != NIL);
        right[parent[q]] = left[q];
        parent[left[q]] = parent[q];
        left[q] = left[p];
        parent[left[p]] = int16_t(q);
      }
      right[q] = right[p];
      parent[right[p]] = int16_t(q);
    }
    parent[q] = parent[p];
    if (right[parent[p]] == p)
      right[parent[p]] = int16_t(q);
    else
      left[parent[p]] = int16_t(q);
    parent[p] = NIL;
  }
};

}  // namespace

EncodeResult Encode(std::span<const uint8_t> source, bool write, bool giveUp) {
  EncodeResult res;
  auto c = std::make_unique<Coder>();
  const size_t inputSize = source.size();
  // The output must stay below this: for 100 bytes of input, 91 passes and 92 gives up. Inputs of
  // 8 bytes or fewer always give up.
  const uint64_t limit = !giveUp ? UINT64_MAX : inputSize > 8 ? inputSize - 8 : 0;
  for (int i = N + 1; i <= N + 256; ++i) c->right[i] = NIL;
  for (int i = 0; i < N; ++i) c->parent[i] = NIL;
  int s = 0, r = N - F;
  uint8_t group[17] = {0};
  size_t groupLength = 1;
  unsigned mask = 1;
  size_t next = 0;
  int len = 0;
  while (len < F && next < inputSize) c->window[r + len++] = source[next++];
  if (len == 0) {
    res.result = 1;
    return res;
  }
  for (int i = 1; i <= F; ++i) c->InsertNode(r - i);
  // Comes last, because the loop below starts from the match found for r.
  c->InsertNode(r);
  uint64_t counter = 0;
  std::vector<uint8_t> out;
  bool gaveUp = false;
  while (len > 0) {
    // Near the end a match can run into stale window bytes beyond the input.
    if (c->matchLength > len) c->matchLength = len;
    if (c->matchLength <= kThreshold) {
      c->matchLength = 1;
      group[0] |= mask;
      group[groupLength++] = c->window[r];
    } else {
      group[groupLength++] = uint8_t(c->matchPosition);
      // Position 0x123 with length 5 gives the bytes 23 12: the low eight bits, then the top four
      // bits beside length - 3.
      group[groupLength++] = uint8_t(((c->matchPosition >> 4) & 0xF0) | (c->matchLength - (kThreshold + 1)));
    }
    mask = (mask << 1) & 0xFF;
    if (mask == 0) {
      counter += groupLength;
      if (counter >= limit) {
        gaveUp = true;
        break;
      }
      if (write) out.insert(out.end(), group, group + groupLength);
      group[0] = 0;
      groupLength = 1;
      mask = 1;
    }
    int last = c->matchLength;
    int i = 0;
    for (; i < last && next < inputSize; ++i) {
      uint8_t ch = source[next++];
      c->DeleteNode(s);
      c->window[s] = ch;
      if (s < F - 1) c->window[s + N] = ch;
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      c->InsertNode(r);
    }
    // With the input used up, the window still moves on, and len falls to zero to end the outer
    // loop.
    for (; i < last; ++i) {
      c->DeleteNode(s);
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      if (--len) c->InsertNode(r);
    }
  }
  if (!gaveUp && groupLength > 1) {
    counter += groupLength;
    if (counter < limit && write) out.insert(out.end(), group, group + groupLength);
  }
  res.outputSize = uint32_t(counter);
  if (counter < limit) {
    res.result = 0;
    res.stream = std::move(out);
  } else {
    res.result = 1;
  }
  return res;
}

}  // namespace sce::reference

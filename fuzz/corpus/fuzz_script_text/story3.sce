
// 夜明け: the epilogue in the garden, a picture scrolling from the night
// sky down to the garden.
Dawn(){
  ShowText(0, 1);
  StopBgm(800);
  Clear(./gfb/bg/black.gfb, DRAW_ALPHA, 600);
  Draw(2, ./gfb/ev/eve02_01.gfb, 0, 0, 0, 0, 0, DRAW_NORMAL, DRAW_ALPHA, 800);
  PlayBgm(./ogg/bgm/M_06.ogg, 2000);
  LayerAction(2, ACT_MOVE, 0, -600, 6000, 1);
  Print(そして、約束の朝が来た。/n坂の上の庭に、七人がそろっている。);
  Print(星が一つずつ消えて、東の空が金色に染まっていく。/n七年前と同じ光。でも、見ている僕たちは少し大人になった。);
  Print(「また来年も」と誰かが言った。/nみんなが、同じようにうなずいた。);
  Print(あさやけの庭　おわり);
}

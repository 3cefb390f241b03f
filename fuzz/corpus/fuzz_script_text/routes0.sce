// あさやけの庭 - 個別ルート. Shipped compiled.
// Each route ends with the heroine's two ending pictures and sets her
// first clear flag, which the second title reads.

// 葵: the station, where the story began.
scene_ao01(){
  Clear(./gfb/bg/dawn.gfb, DRAW_ALPHA, 800);
  Draw(1, ./gfb/chara/wl_aoi.gef, 225, 40, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(葵);
  Print(「来てくれると思ってた。ここ、あなたが帰ってきた場所だから」, ./ogg/voice/aoi_006.ogg);
  Print(夜明け前の駅のホーム。/n始発を待つ人は、まだ誰もいない。);
  Name(葵);
  Print(「七年間、毎年この日に来てたの。/nいつか同じ電車で、あなたが降りてくる気がして」, ./ogg/voice/aoi_007.ogg);
  Print(僕は何も言えずに、ただ葵の手を取った。/n指先が、少しだけ冷たかった。);
  ShowText(0, 1);
  Clear(./gfb/ev/aoi01_01.gfb, DRAW_ALPHA, 1000);
  Name(葵);
  Print(「行こう。みんなが待ってる。……あさやけの庭へ」, ./ogg/voice/aoi_008.ogg);
  Clear(./gfb/ev/aoi01_02.gfb, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1200);
  Print(坂を上りきったとき、最初の光が二人を照らした。);
  SetSysParam($aoi_clear_1, 1);
}

// 陽菜: the school, on the roof.
scene_hi01(){
  Clear(./gfb/bg/school.jpg, DRAW_ALPHA, 800);
  Draw(1, ./gfb/chara/wl_hin.gfb, 225, 40, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(陽菜);
  Print(「屋上ってね、この町で一番早く朝が来る場所なんだよ」, ./ogg/voice/hin_005.ogg);
  Print(いつも元気な陽菜が、今日は少しだけ静かだった。);
  Name(陽菜);
  Print(「あのね。七年前、言えなかったことがあるの。/n……今なら言えるかな」, ./ogg/voice/hin_006.ogg);
  ShowText(0, 1);
  Clear(./gfb/ev/hin01_01.gfb, DRAW_ALPHA, 1000);
  Name(陽菜);
  Print(「ずっと、会いたかった！」, ./ogg/voice/hin_007.ogg);
  Clear(./gfb/ev/hin01_02.gfb, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1200);
  Print(陽菜の笑顔は、朝日よりもまぶしかった。);
  SetSysParam($hin_clear_1, 1);
}

// 澪: the library, among the star books.
scene_mi01(){
  Clear(./gfb/bg/room.bmp, DRAW_ALPHA, 800);
  Draw(1, ./gfb/chara/wl_mio.gfb, 225, 40, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 600);
  Name(澪);
  Print(「閉館後の書庫、特別に開けてもらったの」, ./ogg/voice/mio_006.ogg);
  Print(澪は星の星座の書の最後のページを開いた。/nそこには、子供の字で七人の名前が書いてあった。);
  Name(澪);
  Print(「あなたが書いたの。いつか一緒に、ほんものの星座表を作ろうって」, ./ogg/voice/mio_007.ogg);
  ShowText(0, 1);
  Clear(./gfb/ev/mio01_01.gfb, DRAW_ALPHA, 1000);
  Name(澪);
  Print(「……今度は、二人で作ろう」, ./ogg/voice/mio_008.ogg);
  Clear(./gfb/ev/mio01_02.gfb, ./gfb/rule/iris.gfb, DRAW_UTRANS, 1200);
  Print(澪が小さく笑った。初めて見る、まっすぐな笑顔だった。);
  SetSysParam($mio_clear_1, 1);
}

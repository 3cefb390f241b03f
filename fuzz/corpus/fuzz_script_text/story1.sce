
// 帰り道: walking home with the heroine the player picks.
Walk(){
  // The second choice: one of the six heroines, each on her card.
  $walk = CharSelect(1, 1, 1, 1, 1, 1);
  ShowText(0, 1);
  StopBgm(800);
  Clear(./gfb/bg/sunset.jpg, DRAW_ALPHA, 900);
  PlayBgm(./ogg/bgm/M_07.ogg, 1000);
  if($walk == 1){
    Draw(1, ./gfb/chara/wm_aoi.gef, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
    Name(葵);
    Print(「こうして並んで歩くの、子供のころ以来だね」, ./ogg/voice/aoi_005.ogg);
    Print(葵は夕日を見ながら、昔の話をたくさんしてくれた。);
  }
  if($walk == 2){
    Draw(1, ./gfb/chara/wm_hin.gfb, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
    Name(陽菜);
    Print(「ねえねえ、お祭りの屋台、何から回る？　あたしはりんご飴！」, ./ogg/voice/hin_003.ogg);
    Print(陽菜の話は、家に着くまで一度も途切れなかった。);
  }
  if($walk == 3){
    Draw(1, ./gfb/chara/wm_mio.gfb, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
    Name(澪);
    Print(「……夏の大三角、今夜はよく見えると思う」, ./ogg/voice/mio_004.ogg);
    Print(澪は空を指さして、まだ見えない星の名前を教えてくれた。);
  }
  if($walk == 4){
    Draw(1, ./gfb/chara/wm_rin.gfb, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
    Name(凛);
    Print(「祭りが終わったら、少しは肩の力を抜けるかな」, ./ogg/voice/rin_004.ogg);
    Print(いつも前を歩く凛が、今日は少しだけ歩幅を合わせてくれた。);
  }
  if($walk == 5){
    Draw(1, ./gfb/chara/wm_sak.gfb, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
    Name(咲);
    Print(「動かないで。……うん、いい顔。夕焼けに負けてない」, ./ogg/voice/sak_002.ogg);
    Print(咲のカメラのシャッター音が、坂道に小さく響いた。);
  }
  if($walk == 6){
    Draw(1, ./gfb/chara/wm_yui.gfb, 250, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
    Name(結衣);
    Print(「先輩、あの庭の約束、わたしも入ってますよね？」, ./ogg/voice/yui_002.ogg);
    Print(もちろん、と答えると、結衣はうれしそうに小さく跳ねた。);
  }
  ShowText(0, 1);
  Del(1, DRAW_ALPHA, 500);
  // Home at night: the room, then the stars from the window.
  StopBgm(800);
  Clear(./gfb/bg/room.bmp, DRAW_ALPHA, 800);
  PlaySound(9, ./ogg/se/door.ogg, 0, 0);
  Print(部屋に戻ると、机の上に古い手紙が置いてあった。/n七年前、引っ越しの前の日にみんなで書いた手紙だ。);
  Print(「夏祭りの次の朝、あさやけの庭で」/n六人分の文字が、少しずつ違う色のペンで書かれている。);
  ShowText(0, 1);
  PlayBgm(./ogg/bgm/M_02.ogg, 1500);
  // The night with a twinkling star (four frames, 180 ms each), rising from black by subtraction.
  Clear(./gfb/bg/black.gfb, DRAW_ALPHA, 500);
  Draw(0, ./gfb/bg/night.gfb, 0, 0, 0, 0, 0, DRAW_NORMAL, 7, ./gfb/anim/star, 560, 60, 0, 0, 4:180, DRAW_ANIME, DRAW_SUB, 1200);
  Print(窓を開けると、町の上に星が広がっていた。/n明日は、夏祭りだ。);
  // A memory of the morning, in grey.
  Draw(1, ./gfb/bg/dawn.gfb, 0, 0, 0, 0, 0, DRAW_MONOCHRO, DRAW_ALPHA, 800);
  Print(目を閉じると、七年前の夜明けが浮かんだ。/n六人の笑い声と、庭に差しこむ最初の光。);
  Del(1, DRAW_ALPHA, 800);
}

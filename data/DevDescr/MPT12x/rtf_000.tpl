{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fmodern Courier;}}
\f0\fs20
\par {\b Parameter report}
\par Device type: $$Type
\par Software version: $$Version
\par Date: $$Date

\par {\b Imager}
\par   Frame rate: $$DECODE(LKS,3,300 frames/s,4,350 frames/s,5,400 frames/s,6,450 frames/s,7,500 frames/s,8,550 frames/s,9,600 frames/s,:,650 frames/s,;,700 frames/s,<,750 frames/s,=,800 frames/s,$$LKS)
\par   Smallest 1D code length: $$LKB  1/100mm
\par   Smallest 2D code distance: $$LKX  1/100mm
\par   Largest code distance: $$LKY  1/100mm

\par {\b Illumination}
\par   Pulse mode: $$DECODE(IPP,0,Continuous,1,Pulsed,2,Triggered,$$IPP)
\par   Conveyor speed: $$IPV  $$DECODE(Model,MPT122,cm/s,mm/s)
\par   Speed source: $$IPA
\par   Fixed frame rate: $$IPR
\par   Fixed frame rate on: $$IF(IPF,1)on$$ELSE off$$ENDIF
\par   Object speed: $$IPO  $$DECODE(Model,MPT122,cm/s,mm/s)

\par {\b Distance configuration 1}
\par   Reading distance: $$A1M  mm
\par   Depth of field: $$A1A

\par {\b Distance configurations}
\par   Code search setting: $$ADS
\par   Distance mode: $$ADL  mm

\par {\b Reading control}
\par   Code classes: $$RCC
\par   Read empty frames: $$IF(RCE,1)on$$ELSE off$$ENDIF
\par   Report no-reads: $$IF(RCN,1)on$$ELSE off$$ENDIF

\par {\b Host interface}
\par   Host baud rate: $$HSB
\par   Host data format: $$HSD
\par   Host stop bits: $$HSS
\par   Handshake: $$DECODE(HSH,00,None,01,RTS/CTS,11,XON/XOFF,$$HSH)

\par {\b Host protocol}
\par   Protocol type: $$SPT
\par   Send DC1 first: $$IF(SPX,1)on$$ELSE off$$ENDIF
\par   Start byte received: $$SPB  (character $$INDEX_CHAR(SPB,0,1))
\par   Stop byte received: $$SPE  (character $$INDEX_CHAR(SPE,0,1))
\par   Start byte sent: $$SPF  (character $$INDEX_CHAR(SPF,0,1))
\par   Stop byte sent: $$SPG  (character $$INDEX_CHAR(SPG,0,1))
\par   Station name: $$SPN

\par {\b Operating data}
\par   Identification: $$IDv  $$IDt  $$IDn  $$IDf  $$IDd  $$IDq  $$IDa  $$IDs
\par   Notebook: $$TXu
\par   Diagnostics: $$DDt  $$DDc  $$DDo  $$DDa  $$DDi  $$DDg
\par   Counters: $$CNh  $$CNs
\par   Code counters: $$CCc  $$CCg  $$CCx  $$CCm  $$CCn  $$CCy

\par {\b Extra commands}
$$Extras
}

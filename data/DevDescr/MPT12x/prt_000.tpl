Parameter report
Device type: $$Type
Software version: $$Version
Date: $$Date

Imager
  Frame rate: $$DECODE(LKS,3,300 frames/s,4,350 frames/s,5,400 frames/s,6,450 frames/s,7,500 frames/s,8,550 frames/s,9,600 frames/s,:,650 frames/s,;,700 frames/s,<,750 frames/s,=,800 frames/s,$$LKS)
  Smallest 1D code length: $$LKB  1/100mm
  Smallest 2D code distance: $$LKX  1/100mm
  Largest code distance: $$LKY  1/100mm

Illumination
  Pulse mode: $$DECODE(IPP,0,Continuous,1,Pulsed,2,Triggered,$$IPP)
  Conveyor speed: $$IPV  $$DECODE(Model,MPT122,cm/s,mm/s)
  Speed source: $$IPA
  Fixed frame rate: $$IPR
  Fixed frame rate on: $$IF(IPF,1)on$$ELSE off$$ENDIF
  Object speed: $$IPO  $$DECODE(Model,MPT122,cm/s,mm/s)

Distance configuration 1
  Reading distance: $$A1M  mm
  Depth of field: $$A1A

Distance configurations
  Code search setting: $$ADS
  Distance mode: $$ADL  mm

Reading control
  Code classes: $$RCC
  Read empty frames: $$IF(RCE,1)on$$ELSE off$$ENDIF
  Report no-reads: $$IF(RCN,1)on$$ELSE off$$ENDIF

Host interface
  Host baud rate: $$HSB
  Host data format: $$HSD
  Host stop bits: $$HSS
  Handshake: $$DECODE(HSH,00,None,01,RTS/CTS,11,XON/XOFF,$$HSH)

Host protocol
  Protocol type: $$SPT
  Send DC1 first: $$IF(SPX,1)on$$ELSE off$$ENDIF
  Start byte received: $$SPB  (character $$INDEX_CHAR(SPB,0,1))
  Stop byte received: $$SPE  (character $$INDEX_CHAR(SPE,0,1))
  Start byte sent: $$SPF  (character $$INDEX_CHAR(SPF,0,1))
  Stop byte sent: $$SPG  (character $$INDEX_CHAR(SPG,0,1))
  Station name: $$SPN

Operating data
  Identification: $$IDv  $$IDt  $$IDn  $$IDf  $$IDd  $$IDq  $$IDa  $$IDs
  Notebook: $$TXu
  Diagnostics: $$DDt  $$DDc  $$DDo  $$DDa  $$DDi  $$DDg
  Counters: $$CNh  $$CNs
  Code counters: $$CCc  $$CCg  $$CCx  $$CCm  $$CCn  $$CCy

Extra commands
$$Extras
